#pragma once
// The sun: a directional light shining along its object's forward (+z) axis, with the ambient
// light that fills what it does not reach, and the shadow it casts.
//
//   { "name": "Sun", "transform": { "rotation": [50, -30, 0] },
//     "components": [ { "type": "Light", "intensity": 1.3, "ambientColor": [0.5, 0.54, 0.6] } ] }
//
// The renderer uses the first enabled Light on an active object; without one it lights the scene
// from above and ahead with the defaults below.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng {

class World;

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    // Above 1: on a sunny day a colour in full sun shows a shade brighter than authored.
    float intensity = 1.3f;
    glm::vec3 ambientColor{0.5f, 0.54f, 0.6f};
    bool shadows = true;
    float shadowStrength = 0.8f;   // 0: no darkening in shadow, 1: only ambient light there
    float shadowDistance = 60.0f;  // metres from the camera that the shadow map covers

    // The first enabled light on an active object, or nullptr.
    static const Light* main(const World& world);
};

}  // namespace eng
