#include "game/minigames/removal/drunk_collision.h"

#include "engine/physics/contact.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/minigames/removal/drunk.h"

void DrunkCollision::OnFrame() {
    const glm::vec3 p = transform().position();
    if (p.y < 0.0f) transform().SetPosition({p.x, 0.15f, p.z});
}

void DrunkCollision::OnContactBegin(const eng::Contact& contact) {
    const eng::SceneObject* other = contact.object.get();
    if (other == nullptr || other->HasTag("RagDoll") || other->HasTag("Ground")) return;
    // A begin always carries its points; the bone's own place stands in should one lack them.
    const glm::vec3 at = contact.contacts.empty() ? transform().position() : contact.contacts[0].point;
    drunk->DrunkOnCollision(at);
}
