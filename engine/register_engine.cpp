/*
 * Forwards one call to the registration function of each engine area, one after another in a fixed
 * order; it keeps no state of its own and does not look at any result.
 */
#include "engine/register_engine.h"

#include "engine/anim/particle_system.h"
#include "engine/anim/register_anim.h"
#include "engine/camera/register_camera.h"
#include "engine/geometry/register_geometry.h"
#include "engine/graphics/register_graphics.h"
#include "engine/paint/register_paint.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_engine_ui.h"

namespace eng {

void RegisterEngineTypes() {
    RegisterCameraTypes();
    RegisterAnimTypes();
    RegisterGraphicsTypes();
    RegisterParticleSystemType();
    RegisterEngineUiTypes();
    RegisterPhysicsTypes();
    RegisterPaintTypes();
    RegisterGeometryTypes();
}

}  // namespace eng
