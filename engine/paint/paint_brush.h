#pragma once
// A brush that paints a PaintableSurface where a ray from its object hits it.
//
// Each frame (after the frame's movement, in OnAfterFrame) while it paints, the brush casts
// along `castDirection` (in its object's space; down by default), from `castHeight` behind its
// object, over `castDistance`, against the colliders of `layerMask`. On a hit whose collider (or an ancestor
// of it) carries a PaintableSurface it stamps at the hit's texture coordinate. A stroke leaves no gaps
// however fast the brush moves: from the second frame of a stroke on the same surface, stamps are laid every
// `spacing` × radius along the segment from the last frame's point to this one's. Losing the surface (no hit,
// another surface, not painting) ends the stroke.
//
//   { "type": "PaintBrush", "radius": 0.35, "hardness": 0.6, "paint": "Reference",
//     "layerMask": ["Paint"] }
//
// `paint`: Reference moves pixels towards the surface's reference state (wiping dirt
// off), Color
// towards `color`. `radius` is in world units, turned into texels by the surface's density.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/paint/paint_pixels.h"
#include "engine/physics/layer_set.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {

class PaintableSurface;
struct RayHit;

enum class PaintTarget { Reference, Color };

class PaintBrush : public Component {
public:
    float radius = 0.3f;
    float hardness = 0.5f;
    float opacity = 1.0f;
    PaintTarget paint = PaintTarget::Reference;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    float spacing = 0.25f;
    LayerSet layerMask{Physics::kDefaultCastLayers};
    glm::vec3 castDirection{0.0f, -1.0f, 0.0f};
    float castHeight = 0.5f;
    float castDistance = 1.0f;
    bool whilePointerHeld = true;  // false: paints every frame while live

    void OnAfterFrame() override;
    void OnDisabled() override { EndStroke(); }

    // The stroke's next point, for code that casts by itself: paints on the hit's surface and
    // returns true, or ends the stroke and returns false when the hit has no surface.
    bool PaintAt(const RayHit& hit);
    void EndStroke();
    bool stroking() const { return stroking_; }
    int stampsLastFrame() const { return stampsLastFrame_; }

    // Stamps a stroke holds at most per frame; a longer jump spaces them wider.
    static constexpr int kMaxStampsPerSegment = 256;

private:
    Ref<PaintableSurface> strokeSurface_;
    glm::vec2 strokeTexel_{0.0f};
    bool stroking_ = false;
    int stampsLastFrame_ = 0;
    std::vector<BrushStamp> stamps_;  // this frame's, kept so that a stroke's frames allocate nothing
};

}  // namespace eng

ENG_ENUM_NAMES(eng::PaintTarget, {eng::PaintTarget::Reference, "Reference"},
               {eng::PaintTarget::Color, "Color"})
