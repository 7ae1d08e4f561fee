/*
 * Reapplies each frame the rotation captured in OnEnabled; enabling again captures anew.
 */
#include "game/authoring/free_rotate_handle.h"

#include "engine/scene/transform.h"

void FreeRotateHandle::OnEnabled() { rot = transform().rotation(); }

void FreeRotateHandle::OnFrame() { transform().SetRotation(rot); }
