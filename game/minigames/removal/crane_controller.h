#pragma once
// The crane of the CarCrane tool: this component's own transform is the part that goes up and
// down (the hook with its magnet); the tool controller moves the tool over the plot meanwhile.
//
// Enabled, it slides to GameplayConfiguration's magnetPosY over appearTime and, once there,
// reports "OnCarPulled" with its position and starts reading the finger:
//   - a press (not holding a car, not going up or down) lowers the crane to world y -1 over
//     pullDownDuration after pullDownDelay of real time, while the aim marker shrinks; letting
//     go before then cancels it;
//   - the magnet's first touch ("OnObjectTouched") stops the descent there and, pullUpDelay
//     later, lifts the crane back to magnetPosY over pullUpDuration; a caught car hangs on it;
//   - no longer pressing while holding a car drops it.
// "CarHasLanded" slides the crane up out of view (y 25), for good: a lift still due is dropped,
// and the finger is read no more until the crane is shown and has appeared again.
// A descent that meets nothing stays at -1 until the next press.
//
// The rope is drawn every frame through ropePoints, relative to the crane's position: its line
// renderer sits on an unrotated object that moves with the crane.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/graphics/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "game/core/subscription.h"
#include "game/minigames/removal/magnete_controller.h"

class CraneController : public eng::Component {
public:
    static constexpr float kLowestY = -1.0f;  // where a descent that meets nothing ends
    static constexpr float kHiddenY = 25.0f;  // out of view, after the car has landed

    eng::Ref<eng::Transform> craneTR;  // the crane's body: authored, not read
    eng::Ref<eng::Transform> chainTR;
    eng::Ref<eng::Transform> magneteTR;
    eng::Ref<MagneteController> magneteController;
    eng::Ref<eng::LineRenderer> ropeRenderer;
    std::vector<eng::Ref<eng::Transform>> ropePoints;  // in drawing order
    glm::vec3 position{0.0f};                          // where the crane finished appearing
    bool isCarRemoval = false;                         // in play and reading the finger, until the landing
    bool hasCar = false;
    eng::TweenHandle pullTween;       // the current lowering or lifting
    eng::TweenHandle delayPullTween;  // the pending start of a lowering

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    void ShowCrane();
    eng::Tween& ShowCraneAnimation(float pos);
    void HideCrane(bool hide);
    void OnObjectTouchedAction(bool carIsTouched);
    void UpdateRope();
    // Detaches the magnet, then the chain, to the top of the scene, one frame from now. For
    // authored content.
    void UnparentMagnetInNextFrame();

private:
    void Lower();

    Subscription subscription_{*this};
    eng::TweenHandle liftCall_;  // the pending start of the last lift
};
