#pragma once
// Camera-facing quads that a component hands to the renderer each frame: how particles are drawn.
//
// A component that also derives from BillboardSource is asked for its quads once per drawn frame
// (after OnAfterFrame) while it is enabled and its object active. ParticleSystem's particles are
// drawn this way by the renderer itself; any other effect may implement it. Quads are unlit, alpha-blended
// and drawn soft-edged as discs unless `square` is set.
#include <glm/glm.hpp>
#include <vector>

namespace eng {

struct Billboard {
    glm::vec3 position{0.0f};  // world space, the quad's centre
    glm::vec2 size{1.0f};      // world units
    glm::vec4 color{1.0f};
    float rotation = 0.0f;  // degrees about the view axis
    bool square = false;
};

class BillboardSource {
public:
    virtual ~BillboardSource() = default;
    // Appends this frame's quads to `out`.
    virtual void CollectBillboards(std::vector<Billboard>& out) const = 0;
};

}  // namespace eng
