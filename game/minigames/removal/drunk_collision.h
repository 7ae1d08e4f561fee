#pragma once
// On each ragdoll bone with a collider: a bump against anything but another bone ("RagDoll")
// or the ground ("Ground") counts as a hit of its drunk, at the first contact point; and a bone
// that has sunk below the ground (world y < 0) is put back at y 0.15 the next frame.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

class Drunk;

class DrunkCollision : public eng::Component {
public:
    eng::Ref<Drunk> drunk;

    void OnFrame() override;
    void OnContactBegin(const eng::Contact& contact) override;
};
