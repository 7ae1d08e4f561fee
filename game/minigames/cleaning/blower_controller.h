#pragma once
// The leaf blower's air: every physics step in which its collider touches a body on the
// "Garbage" layer (layer 9), that body gets a continuous force of GameplayConfiguration's
// blowerForce straight away from this object's position, the same at every distance; the
// collider's extent is the blower's reach.
//
// A solid collider reports the touch through the contact messages. A trigger collider (the
// air passes through what it blows) reports only its begin and end, so the pieces inside it
// are kept from OnTriggerBegin to OnTriggerEnd and pushed before each physics step.
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"

class BlowerController : public eng::Component {
public:
    static constexpr int kGarbageLayer = 9;

    float blowerRange = 0.0f;  // copied from the configuration; nothing reads it
    float blowerForce = 0.0f;  // copied from the configuration; the push reads the configuration

    void OnFirstFrame() override;
    void OnDisabled() override;
    void OnFixedStep() override;
    void OnContactStay(const eng::Contact& contact) override;
    void OnTriggerBegin(eng::Collider& other) override;
    void OnTriggerEnd(eng::Collider& other) override;

private:
    void Push(eng::SceneObject& other);

    std::vector<eng::Ref<eng::Collider>> inAir_;  // garbage colliders inside the trigger
    std::vector<eng::RigidBody*> pushed_;         // this step's bodies, kept to spare a list a step
};
