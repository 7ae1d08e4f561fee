#pragma once
// The clothes of one drunk: every drunk shares one rig template, and this colours its parts
// when it is created, the meshes of objects named "Shirt", "Trousers" and "Skin" in its tree,
// so that the drunks of a plot do not look like twins. A colour with alpha 0 keeps the rig's.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

class DrunkOutfit : public eng::Component {
public:
    glm::vec4 shirt{0.0f};
    glm::vec4 trousers{0.0f};
    glm::vec4 skin{0.0f};

    void OnCreate() override;
};
