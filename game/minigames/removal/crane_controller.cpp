#include "game/minigames/removal/crane_controller.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/event_names.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/messenger.h"
#include "game/core/while_alive.h"

void CraneController::OnEnabled() {
    subscription_.Listen(EventName::OnObjectTouched, this, &CraneController::OnObjectTouchedAction);
    subscription_.Listen(EventName::CarHasLanded, this, &CraneController::HideCrane);
    ShowCrane();
}

void CraneController::OnDisabled() {
    // Shown again, it reads the finger once it has appeared again.
    isCarRemoval = false;
}

void CraneController::ShowCrane() {
    ShowCraneAnimation(GameplayConfiguration::instance()->magnetPosY)
        .OnDone(WhileAlive(*this, [](CraneController& crane) {
            crane.position = crane.transform().position();
            Messenger<glm::vec3>::Broadcast(EventName::OnCarPulled, crane.position);
            crane.isCarRemoval = true;
        }));
}

eng::Tween& CraneController::ShowCraneAnimation(float pos) {
    return eng::Tweens(world()).MoveY(transform(), pos, GameplayConfiguration::instance()->appearTime);
}

void CraneController::HideCrane(bool hide) {
    if (!hide) return;
    // The finger is no longer read: a press would lower the leaving crane, and its magnet could
    // catch the landed car again before the subtask completes. A lowering still due goes too.
    isCarRemoval = false;
    eng::KillTween(delayPullTween);
    if (magneteController) magneteController->KillScalingTween();
    // Out of view for good: a lift still due from the magnet's last touch (the falling car
    // brushes it as it drops away) would bring the crane back down once the hide is over.
    eng::KillTween(pullTween);
    eng::KillTween(liftCall_);
    ShowCraneAnimation(kHiddenY);
}

void CraneController::OnFrame() {
    UpdateRope();
    if (!isCarRemoval) return;
    if (magneteController) magneteController->UpdateAimPosition();
    const eng::Input& input = world().input();
    const GameplayConfiguration& config = *GameplayConfiguration::instance();
    if (input.ScenePointerPressed() && !hasCar && !eng::IsTweenPlaying(pullTween)) {
        delayPullTween = eng::TweenHandle(eng::Tweens(world()).CallAfterInPlay(
            config.pullDownDelay, WhileAlive(*this, [](CraneController& crane) { crane.Lower(); })));
        if (magneteController) magneteController->SetAimScale(config.pullDownDelay);
    }
    if (!input.ScenePointerHeld() && hasCar) {
        if (magneteController) magneteController->BreakJoint();
        hasCar = false;
    }
    if (input.ScenePointerReleased()) {
        // A press shorter than the delay never lowers the crane.
        eng::KillTween(delayPullTween);
        if (magneteController) magneteController->KillScalingTween();
    }
}

void CraneController::Lower() {
    pullTween = eng::TweenHandle(eng::Tweens(world()).MoveY(
        transform(), kLowestY, GameplayConfiguration::instance()->pullDownDuration));
}

void CraneController::OnObjectTouchedAction(bool carIsTouched) {
    // The descent ends where the touch happened.
    eng::KillTween(pullTween);
    if (carIsTouched) hasCar = true;
    const GameplayConfiguration& config = *GameplayConfiguration::instance();
    liftCall_ = eng::TweenHandle(eng::Tweens(world()).CallAfterInPlay(
        config.pullUpDelay, WhileAlive(*this, [](CraneController& crane) {
            crane.pullTween =
                eng::TweenHandle(eng::Tweens(crane.world())
                                     .MoveY(crane.transform(), GameplayConfiguration::instance()->magnetPosY,
                                            GameplayConfiguration::instance()->pullUpDuration));
        })));
}

void CraneController::UpdateRope() {
    if (!ropeRenderer) return;
    const glm::vec3 origin = transform().position();
    ropeRenderer->SetPointCount(static_cast<int>(ropePoints.size()));
    for (std::size_t i = 0; i < ropePoints.size(); ++i) {
        // A point that is gone leaves its vertex at the crane.
        const glm::vec3 at = ropePoints[i] ? ropePoints[i]->position() : origin;
        ropeRenderer->SetPosition(static_cast<int>(i), at - origin);
    }
}

void CraneController::UnparentMagnetInNextFrame() {
    StartRoutine([this, step = 0]() mutable {
        // The first run only waits; the second, a frame later, detaches the parts.
        if (step++ == 0) return eng::Wait::NextFrame();
        if (magneteTR) magneteTR->SetParent(nullptr);
        if (chainTR) chainTR->SetParent(nullptr);
        return eng::Wait::Done();
    });
}
