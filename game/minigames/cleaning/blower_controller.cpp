/*
 * Two paths lead to one push: a solid contact pushes its object at once, while trigger begin and
 * end only keep the list that the physics step works through. Push tests the layer itself, because
 * the contact path hands over whatever was touched. The force is read from the configuration at
 * each push, so the copies taken on the first frame have no effect on it.
 */
#include "game/minigames/cleaning/blower_controller.h"

#include <algorithm>

#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/gameplay_configuration.h"

void BlowerController::OnFirstFrame() {
    blowerRange = GameplayConfiguration::instance()->blowerRange;
    blowerForce = GameplayConfiguration::instance()->blowerForce;
}

// Forgets the pieces inside, so a later enable pushes none of them until a new begin lists it
// again.
void BlowerController::OnDisabled() { inAir_.clear(); }

void BlowerController::OnContactStay(const eng::Contact& contact) {
    if (contact.object) Push(*contact.object);
}

void BlowerController::OnTriggerBegin(eng::Collider& other) {
    if (other.object().layer() != kGarbageLayer) return;
    eng::Ref<eng::Collider> ref(other);
    if (std::find(inAir_.begin(), inAir_.end(), ref) == inAir_.end()) inAir_.push_back(ref);
}

void BlowerController::OnTriggerEnd(eng::Collider& other) {
    std::erase(inAir_, eng::Ref<eng::Collider>(other));
}

void BlowerController::OnFixedStep() {
    // Entries whose collider is gone or no longer live are dropped first, so the loop below can
    // use each one without checking it.
    std::erase_if(inAir_, [](const eng::Ref<eng::Collider>& c) { return !c || !c->isLive(); });
    // A body whose several colliders are inside is pushed once per step.
    std::vector<eng::RigidBody*>& pushed = pushed_;
    pushed.clear();
    for (const auto& collider : inAir_) {
        eng::Ref<eng::RigidBody> body = collider->attachedRigidBody();
        if (!body || std::find(pushed.begin(), pushed.end(), body.get()) != pushed.end()) continue;
        pushed.push_back(body.get());
        Push(body->object());
    }
}

void BlowerController::Push(eng::SceneObject& other) {
    if (other.layer() != kGarbageLayer) return;
    eng::RigidBody* body = other.Find<eng::RigidBody>();
    if (body == nullptr) return;
    const glm::vec3 away = other.transform().position() - transform().position();
    if (glm::dot(away, away) <= 0.0f) return;  // no direction to push in
    // Normalizing keeps only the direction: an offset of (0, 3, 4) has length 5 and becomes (0,
    // 0.6, 0.8) before it is scaled by the force.
    body->AddForce(glm::normalize(away) * GameplayConfiguration::instance()->blowerForce,
                   eng::ForceUnit::Newtons);
}
