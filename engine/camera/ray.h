#pragma once
// A half line: an origin and a unit direction (world space). One type for the camera's rays
// and the physics casts, so that a ray through a screen point can be cast as it is.
#include "engine/physics/ray_hit.h"
