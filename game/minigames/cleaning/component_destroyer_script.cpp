#include "game/minigames/cleaning/component_destroyer_script.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

void ComponentDestroyerScript::DestroyColliders() {
    childColliders.clear();
    for (eng::Collider* c : myObject->gameObject().GetComponentsInChildren<eng::Collider>()) {
        childColliders.emplace_back(c);
    }
    for (const eng::Ref<eng::Collider>& c : childColliders) {
        if (c) world().DestroyImmediate(*c);
    }
}
