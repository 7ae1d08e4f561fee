#include "game/minigames/removal/drunk_collision.h"

#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/minigames/removal/drunk.h"
#include "game/minigames/removal/rag_doll_controller.h"

void DrunkCollision::OnFrame() {
    const glm::vec3 p = transform().position();
    if (p.y < 0.0f) transform().SetPosition({p.x, 0.15f, p.z});
}

void DrunkCollision::OnContactBegin(const eng::Contact& contact) {
    const eng::SceneObject* other = contact.object.get();
    if (other == nullptr || other->HasTag("Ground")) return;
    // A moving body reaching a drunk (another drunk thrown at it too) moves it again; what
    // cannot move (walls, fences, kinematic props) only touches it.
    const eng::RigidBody* pusher = contact.rigidBody.get();
    auto* ragdoll = object().FindInAncestors<RagDollController>();
    if (ragdoll != nullptr && pusher != nullptr && !pusher->kinematic &&
        !pusher->transform().IsChildOf(ragdoll->transform()))
        ragdoll->Thaw();
    if (other->HasTag("RagDoll")) return;
    // A begin always carries its points; the bone's own place stands in should one lack them.
    const glm::vec3 at = contact.contacts.empty() ? transform().position() : contact.contacts[0].point;
    drunk->DrunkOnCollision(at);
}
