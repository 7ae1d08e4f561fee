/*
 * Describes the camera types to the shared registry, tying content names to C++ members and giving
 * some fields a permitted range.
 */
#include "engine/camera/register_camera.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_blend.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/registry.h"

namespace eng {

// The strings are the names content uses, independent of the C++ identifiers: a member can be
// renamed freely, but changing a string breaks the files that use it.
void RegisterCameraTypes() {
    Registry& registry = Registry::Instance();
    registry.Component<Camera>("Camera")
        .Field("verticalFov", &Camera::verticalFov)
        .Field("near", &Camera::near)
        .Field("narrowestAspect", &Camera::narrowestAspect, FieldRange::NotNegative(10))
        .Field("far", &Camera::far);
    // The field of view stays below 180 because the projection takes the tangent of half the
    // angle, which has no finite value at 90 degrees.
    registry.Component<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("verticalFov", &VirtualCamera::verticalFov, FieldRange::Between(1, 179))
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset);
    registry.Component<CameraBrain>("CameraBrain")
        .Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("customBlends", &CameraBrain::customBlends)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    // GenerateImpulse is overloaded, so the cast selects the version without arguments, the one a
    // content callback can call.
    registry.Component<ImpulseSource>("ImpulseSource")
        .Field("amplitude", &ImpulseSource::amplitude)
        .Field("frequency", &ImpulseSource::frequency, FieldRange::NotNegative(1e3))
        .Field("duration", &ImpulseSource::duration, FieldRange::NotNegative(3600))
        .Field("direction", &ImpulseSource::direction)
        .Field("ignoreTimeScale", &ImpulseSource::ignoreTimeScale)
        .Method("GenerateImpulse", static_cast<void (ImpulseSource::*)()>(&ImpulseSource::GenerateImpulse));
    registry.Asset<CustomBlendList>("CustomBlendList").Field("blends", &CustomBlendList::blends);
}

}  // namespace eng
