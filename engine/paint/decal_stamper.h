#pragma once
// A decal stamper: told to hit now, it paints its decal once onto the paintable surfaces in
// front of it, where a short cast from its object along its forward axis (over
// `castDistance`, against `layerMask`) hits them.
//
//   { "type": "DecalStamper", "radius": 0.6, "color": [0.22, 0.2, 0.1, 1], "shape": "Blotch" }
//
// A Blotch decal is an irregular patch with a grainy inside, drawn anew for every hit from the
// world's random generator: no two are alike, and the same seed gives the same ones.
#include <glm/glm.hpp>

#include "engine/core/enum_names.h"
#include "engine/physics/layer_set.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {

enum class DecalShape { Round, Blotch };

class DecalStamper : public Component {
public:
    float radius = 0.5f;  // world units
    float hardness = 0.6f;
    float opacity = 1.0f;
    glm::vec4 color{0.2f, 0.2f, 0.1f, 1.0f};
    DecalShape shape = DecalShape::Blotch;
    float castDistance = 1.0f;
    LayerSet layerMask{Physics::kDefaultCastLayers};

    // Paints once on every surface the cast hits; returns how many it painted.
    int HitNow();
    // For content callbacks.
    void Hit() { HitNow(); }
};

}  // namespace eng

ENG_ENUM_NAMES(eng::DecalShape, {eng::DecalShape::Round, "Round"}, {eng::DecalShape::Blotch, "Blotch"})
