#pragma once
// Authoring operation: strips every collider from a prop (its object and its descendants).
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class ComponentDestroyerScript : public eng::Component {
public:
    eng::Ref<eng::Transform> myObject;
    std::vector<eng::Ref<eng::Collider>> childColliders;  // found by the last strip (read empty once gone)

    void DestroyColliders();
};
