#pragma once
// Makes a tool's visible model hug the ground under its carrier: every frame it casts straight
// down from its own object, glides the model to the hit point, turns it to face along the
// surface normal, and while the finger is down over a surface runs the tool's particle effects,
// sets the model's "Move" flag and taps a light haptic. Hidden, it sees no press or lift: a press
// that was on when the tool was hidden is forgotten, so the tool shown again waits for a new one.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_set.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class ToolVisuals : public eng::Component {
public:
    eng::Ref<eng::Transform> toolVisuals;
    bool updateToolVisuals = false;
    eng::LayerSet layerMask;
    glm::vec3 position{0.0f};
    glm::vec3 lookat{0.0f};
    float rotationSpeed = 15.0f;
    float moveSpeed = 15.0f;
    bool usePreciseRaycast = true;
    bool rotateTool = true;
    float boxCastHalfSize = 0.1f;
    bool inputIsPressed = false;
    std::vector<eng::Ref<eng::ParticleSystem>> toolParticle;
    // The effects whose emission is switched: one per entry of toolParticle, taken on the
    // first frame.
    std::vector<eng::Ref<eng::ParticleSystem>> toolEmmisionModule;
    eng::Ref<eng::Animator> toolAnim;  // may be absent

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;

    void ActivateTool(bool v) { updateToolVisuals = v; }
    void ParticleAndAnimationOnOff(bool on);

    // The glide's fraction per frame: a fixed step, not the frame time.
    static constexpr float kGlideStep = 0.016f;
    // Sine of the largest angle from world up at which a look direction counts as straight up.
    static constexpr float kStraightUpTolerance = 1e-3f;

private:
    void Aim();
    void Glide();
    void Turn();
    glm::quat LookAlong(const glm::vec3& forward) const;
    void TrackPress();
};
