// Registration of the destructible props' components.
#include "engine/content/registry.h"
#include "game/minigames/cleaning/component_destroyer_script.h"
#include "game/minigames/cleaning/destroy_go.h"
#include "game/minigames/cleaning/destroyable_by_collision.h"
#include "game/minigames/cleaning/destroyable_part.h"
#include "game/minigames/cleaning/destroyable_zone.h"
#include "game/minigames/cleaning/particle_trigger.h"

// The strings are separate from the C++ identifiers: renaming a member leaves its registered name
// as it was, while editing a string changes the name the member is registered under.
void RegisterDestructibleTypes() {
    // Held by reference, so that the registrations below go into the one shared instance and not
    // into a copy.
    auto& registry = eng::Registry::Instance();
    // Each chained call continues the statement's own component, so a new member must go before
    // the semicolon of its type.
    registry.Component<DestroyablePart>("DestroyablePart")
        .Field("freeItem", &DestroyablePart::freeItem)
        .Field("destroyAtCollision", &DestroyablePart::destroyAtCollision)
        .Field("isDynamic", &DestroyablePart::isDynamic);
    registry.Component<DestroyableZone>("DestroyableZone").Field("collider", &DestroyableZone::collider);
    // Registers methods alone, so no field of this type is available by name from here.
    registry.Component<DestroyableByCollision>("DestroyableByCollision")
        .Method("AddRigidBodyToAllChildren", &DestroyableByCollision::AddRigidBodyToAllChildren)
        .Method("SetRigidBodyToKinematic", &DestroyableByCollision::SetRigidBodyToKinematic)
        .Method("SetRigidBodyToDynamic", &DestroyableByCollision::SetRigidBodyToDynamic);
    registry.Component<ParticleTrigger>("ParticleTrigger")
        .Field("tags", &ParticleTrigger::tags)
        .Field("played", &ParticleTrigger::played);
    // Of the fields registered here, time is the only one given an explicit range.
    registry.Component<DestroyGO>("DestroyGO")
        .Field("PooledObject", &DestroyGO::PooledObject)
        .Field("Particle", &DestroyGO::Particle)
        .Field("time", &DestroyGO::time, eng::FieldRange::NotNegative(3600))
        .Method("DestroyGONow", &DestroyGO::DestroyGONow)
        .Method("DestroyParticle", &DestroyGO::DestroyParticle);
    registry.Component<ComponentDestroyerScript>("ComponentDestroyerScript")
        .Field("myObject", &ComponentDestroyerScript::myObject)
        .Method("DestroyColliders", &ComponentDestroyerScript::DestroyColliders);
}
