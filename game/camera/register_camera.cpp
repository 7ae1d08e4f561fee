// Registration of the camera components.
#include "engine/content/registry.h"
#include "game/camera/camera_manager.h"
#include "game/camera/follow_go.h"

// Only CameraManager methods without parameters are registered by name. cameraBrain and mainCamera
// are left out because OnCreate looks them up itself.
void RegisterCameraTypes() {
    eng::Registry::Instance()
        .Component<CameraManager>("CameraManager")
        .Field("debugGUIVisible", &CameraManager::debugGUIVisible)
        .Field("blendlist", &CameraManager::blendlist)
        .Field("vCams", &CameraManager::vCams)
        .Field("ShortImpulse", &CameraManager::ShortImpulse)
        .Field("LongImpulse", &CameraManager::LongImpulse)
        .Method("MenuCamera", &CameraManager::MenuCamera)
        .Method("CameraShake", &CameraManager::CameraShake)
        .Method("LongCameraShake", &CameraManager::LongCameraShake);
    // moveOffset can be authored, but OnFirstFrame replaces it with the distance found in the
    // scene. velocity and targetPosition are working state and stay unregistered.
    eng::Registry::Instance()
        .Component<FollowGO>("FollowGO")
        .Field("followGO", &FollowGO::followGO)
        .Field("damp", &FollowGO::damp)
        .Field("moveOffset", &FollowGO::moveOffset)
        .Field("follow", &FollowGO::follow)
        .Field("smooth", &FollowGO::smooth)
        .Method("Follow", &FollowGO::Follow);
}
