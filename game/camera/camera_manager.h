#pragma once
// Decides which virtual camera is live. The camera brain on the rendering camera always shows
// the enabled virtual camera of highest priority; this manager gives the live one priority 1
// and the others 0, and sets the brain's default blend just before each switch.
//
// The fixed cameras are `vCams`, one per CameraType. Plot and subtask cameras arrive through
// "ChangeCamera"; "PreGameStateChange" into Menu returns to the menu camera. Cameras outside
// `vCams` must be authored with priority 0 (the subtask base lowers its own at creation), or
// they would outrank the manager's choice.
//
// The first manager of a scene is `instance`; a later one destroys its own object and never
// listens to the bus.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_blend.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/core/camera_type.h"
#include "game/core/game_state.h"
#include "game/core/subscription.h"

class CameraManager : public eng::Component {
public:
    static inline eng::Ref<CameraManager> instance;

    bool debugGUIVisible = false;
    // Shared with the brain that is authored to use it; BindCamera rewrites its first entry.
    eng::Ref<eng::CustomBlendList> blendlist;
    std::vector<eng::Ref<eng::VirtualCamera>> vCams;  // entry k: CameraType value k
    eng::Ref<eng::VirtualCamera> currentVirtualCamera;
    CameraType currentCameraType = CameraType::Menu_00;
    eng::Ref<eng::CameraBrain> cameraBrain;  // found on this object or below, on creation
    eng::Ref<eng::ImpulseSource> ShortImpulse;
    eng::Ref<eng::ImpulseSource> LongImpulse;
    eng::Ref<eng::Camera> mainCamera;
    float halfWidth = 0.0f;   // pixels, at creation
    float halfHeight = 0.0f;  // pixels, at creation

    void OnCreate() override;
    void OnEnabled() override;

    void ActivateCamera(CameraType ct);
    void OnChangeCamera(eng::Ref<eng::VirtualCamera> vCam, float blendTime);
    void OnGameStatePreChange(GameState newGameState, GameState previousGameState);
    void MenuCamera();
    // ActivateCamera(ct) after `delay` seconds of real time, unless BulletSpeedFollow_03 is
    // live when this is called.
    void DelayedCameraActivation(float delay, CameraType ct);
    void SetupBulletFollowCamera(eng::Ref<eng::Transform> target);
    void BindCamera(eng::Ref<eng::VirtualCamera> cam, int index);
    void CameraShake();
    void LongCameraShake();
    // Pixels relative to the screen centre (as it was at creation).
    glm::vec2 GetScreenPosition(const glm::vec3& worldPos);
    // The cached main camera, looked up again when the cache is empty or destroyed.
    eng::Ref<eng::Camera> GetMainCamera();

    // The debug camera menu, drawn by whatever immediate-mode debug UI the build has: one
    // button per CameraType while debugGUIVisible, in GUI coordinates (origin top left).
    struct DebugButton {
        std::string label;
        CameraType cameraType;
        glm::vec2 position;
        glm::vec2 size;
        int fontSize;
    };
    std::vector<DebugButton> DebugButtons() const;
    void OnDebugButtonPressed(CameraType ct) { ActivateCamera(ct); }

private:
    Subscription subscription_{*this};  // its bus listeners, while enabled
};
