/*
 * Collects the colliders under myObject first and destroys them in a second pass, so the tree does
 * not change while it is searched.
 */
#include "game/minigames/cleaning/component_destroyer_script.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

void ComponentDestroyerScript::DestroyColliders() {
    childColliders.clear();
    for (eng::Collider* c : myObject->object().FindAllInTree<eng::Collider>()) {
        childColliders.emplace_back(c);
    }
    for (const eng::Ref<eng::Collider>& c : childColliders) {
        if (c) world().DestroyAtOnce(*c);
    }
}
