/*
 * Switches virtual cameras by rewriting their priorities and leaves the blending to the brain.
 * OnCreate claims the single instance and caches the brain, the main camera and half the screen
 * size; OnEnabled then subscribes to the two events. Fixed cameras go through ActivateCamera and
 * cameras handed in by event through OnChangeCamera, and both record the result in
 * currentVirtualCamera. The brain and vCams must be set before the first switch.
 */
#include "game/camera/camera_manager.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/event_names.h"
#include "game/core/first_instance.h"
#include "game/core/gui_configuration.h"

namespace {

constexpr int kPriorityLive = 1;
constexpr int kPriorityIdle = 0;

}  // namespace

void CameraManager::OnCreate() {
    if (!ClaimFirstInstance(instance, *this)) {
        world().Destroy(object());
        return;
    }
    cameraBrain = eng::Ref<eng::CameraBrain>(object().FindInTree<eng::CameraBrain>());
    mainCamera = eng::Ref<eng::Camera>(eng::Camera::main(world()));
    halfWidth = static_cast<float>(world().screen().width) * 0.5f;
    halfHeight = static_cast<float>(world().screen().height) * 0.5f;
}

void CameraManager::OnEnabled() {
    // A duplicate waiting for its removal must not switch cameras meanwhile.
    if (instance.get() != this) return;
    subscription_.Listen(EventName::PreGameStateChange, this, &CameraManager::OnGameStatePreChange);
    subscription_.Listen(EventName::ChangeCamera, this, &CameraManager::OnChangeCamera);
}

void CameraManager::ActivateCamera(CameraType ct) {
    cameraBrain->defaultBlend = {eng::BlendStyle::EaseInOut, GUIConfiguration::instance()->defaultBlendTime};
    currentCameraType = ct;
    // The enum value doubles as the position in vCams, so the list must keep the order of
    // CameraType.
    const auto index = static_cast<std::size_t>(ct);
    for (std::size_t i = 0; i < vCams.size(); ++i) {
        if (i == index) {
            vCams[i]->SetPriority(kPriorityLive);
            currentVirtualCamera = vCams[i];
        } else {
            vCams[i]->SetPriority(kPriorityIdle);
        }
    }
}

void CameraManager::OnChangeCamera(eng::Ref<eng::VirtualCamera> vCam, float blendTime) {
    cameraBrain->defaultBlend = {eng::BlendStyle::EaseInOut, blendTime};
    for (const auto& camera : vCams) camera->SetPriority(kPriorityIdle);
    // The camera being replaced may not be in vCams, so the loop above would miss it and leave two
    // at priority 1. Lowering comes before raising because vCam may itself be in the list or be
    // the current one.
    if (currentVirtualCamera) currentVirtualCamera->SetPriority(kPriorityIdle);
    vCam->SetPriority(kPriorityLive);
    currentVirtualCamera = vCam;
}

void CameraManager::OnGameStatePreChange(GameState newGameState, GameState /*previousGameState*/) {
    // Other states leave the live camera as it is.
    if (newGameState == GameState::Menu) ActivateCamera(CameraType::Menu_00);
}

void CameraManager::MenuCamera() { ActivateCamera(CameraType::Menu_00); }

void CameraManager::DelayedCameraActivation(float delay, CameraType ct) {
    // Reads the priority and not currentCameraType, which OnChangeCamera does not update. The test
    // is made once, now; a call already scheduled is not cancelled by a later one.
    if (vCams.at(static_cast<std::size_t>(CameraType::BulletSpeedFollow_03))->priority == kPriorityLive)
        return;
    eng::Ref<CameraManager> self(this);
    eng::Tweens(world()).CallAfterInPlay(delay, [self, ct] {
        if (self) self->ActivateCamera(ct);  // a manager gone meanwhile switches nothing
    });
}

void CameraManager::SetupBulletFollowCamera(eng::Ref<eng::Transform> target) {
    // Both bullet cameras get the target, so a switch between them keeps the same subject.
    // Priorities are untouched: making one live is a separate call.
    for (CameraType type : {CameraType::BulletFollow_02, CameraType::BulletSpeedFollow_03}) {
        eng::VirtualCamera& camera = *vCams.at(static_cast<std::size_t>(type));
        camera.follow = target;
        camera.lookAt = target;
    }
}

void CameraManager::BindCamera(eng::Ref<eng::VirtualCamera> cam, int index) {
    // A negative index would turn into a huge unsigned number in the cast, so it is refused here
    // with its real value. An index past the end is refused by at() below.
    if (index < 0) throw std::out_of_range("BindCamera: index " + std::to_string(index) + " is negative");
    vCams.at(static_cast<std::size_t>(index)) = cam;
    cam->SetPriority(kPriorityLive);
    // The first entry is overwritten in place, so each call replaces the blend of the one before.
    // The entry must already exist, since at() throws on an empty list.
    eng::CustomBlend& first = blendlist->blends.at(0);
    first.from = cam->object().name();
    first.to = vCams.at(0)->object().name();
    first.style = eng::BlendStyle::EaseIn;
    first.time = 1.0f;
}

void CameraManager::CameraShake() { ShortImpulse->GenerateImpulse(); }

void CameraManager::LongCameraShake() { LongImpulse->GenerateImpulse(); }

glm::vec2 CameraManager::GetScreenPosition(const glm::vec3& worldPos) {
    const glm::vec3 screen = GetMainCamera()->ProjectToScreen(worldPos);
    // Moves the origin to the screen centre: with a 1920 by 1080 screen, pixel (1200, 540) becomes
    // (240, 0).
    return {screen.x - halfWidth, screen.y - halfHeight};
}

eng::Ref<eng::Camera> CameraManager::GetMainCamera() {
    if (!mainCamera) mainCamera = eng::Ref<eng::Camera>(eng::Camera::main(world()));
    return mainCamera;
}

std::vector<CameraManager::DebugButton> CameraManager::DebugButtons() const {
    std::vector<DebugButton> buttons;
    if (!debugGUIVisible) return buttons;
    for (const auto& [type, name] : eng::EnumNames<CameraType>::members) {
        // The enum value sets the row: value 2 starts at y = 110, and a height of 50 in steps of
        // 55 leaves a gap of 5.
        const float row = static_cast<float>(static_cast<int>(type));
        buttons.push_back({name, type, {0.0f, 55.0f * row}, {300.0f, 50.0f}, 40});
    }
    return buttons;
}
