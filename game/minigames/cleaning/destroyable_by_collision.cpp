#include "game/minigames/cleaning/destroyable_by_collision.h"

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/minigames/cleaning/destroyable_part.h"

void DestroyableByCollision::AddRigidbodyToAllChildren() {
    std::vector<eng::GameObject*> pieces;
    gameObject().VisitDepthFirst(false, [&pieces](eng::GameObject& o) {
        if (o.GetComponent<eng::Collider>() != nullptr) pieces.push_back(&o);
        return true;
    });
    for (eng::GameObject* piece : pieces) {
        if (piece->GetComponent<DestroyablePart>() == nullptr) piece->AddComponent<DestroyablePart>();
        eng::Rigidbody* body = piece->GetComponent<eng::Rigidbody>();
        if (body == nullptr) body = &piece->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
    }
}

void DestroyableByCollision::SetRigidbodyToKinematic() { SetAllKinematic(true); }

void DestroyableByCollision::SetRigidbodyToDynamic() { SetAllKinematic(false); }

void DestroyableByCollision::SetAllKinematic(bool kinematic) {
    for (eng::Rigidbody* body : gameObject().GetComponentsInChildren<eng::Rigidbody>())
        body->isKinematic = kinematic;
}
