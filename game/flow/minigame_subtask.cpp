/*
 * Starting a subtask announces its camera on the bus, and finishing it spawns an effect under the
 * subtask's transform. OnCreate must run first, since the broadcast sends the camera found there.
 */
#include "game/flow/minigame_subtask.h"

#include "engine/content/spawn.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/assets_configuration.h"
#include "game/core/event_names.h"
#include "game/core/gui_configuration.h"
#include "game/core/messenger.h"

void MinigameSubtask::OnCreate() {
    myVirtualCamera = object().FindInTree<eng::VirtualCamera>(true);
    myVirtualCamera->priority = 0;
}

void MinigameSubtask::StartSubtask() { BroadcastOwnCamera(); }

void MinigameSubtask::BroadcastOwnCamera() {
    Messenger<eng::Ref<eng::VirtualCamera>, float>::Broadcast(
        EventName::ChangeCamera, myVirtualCamera, GUIConfiguration::instance()->toSubtaskBlendTime);
}

void MinigameSubtask::SubtaskDone() {
    glm::vec3 position = ToolCenterPositionTransform->position();
    // Only the height changes: a tool centre at (2, 1.5, 4) puts the effect at (2, 0, 4).
    if (DoneEffectOnGround()) position.y = 0.0f;
    eng::SceneObject& effect = eng::SpawnTemplate(
        world(), AssetsConfiguration::instance()->subtaskDone_vfx_prefab.path, &transform());
    effect.transform().SetPosition(position);
    effect.transform().SetRotation(glm::quat(1, 0, 0, 0));
}
