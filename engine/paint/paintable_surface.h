#pragma once
// Paintable surfaces: the painting module's model.
//
// A PaintableSurface is a run-time texture (the painted state) shown by the MeshRenderer of its
// object, with a reference state beside it (the look the surface is measured against: for a
// pool, its clean tiles). Brushes (paint_brush.h) and decal stampers (decal_stamper.h) cast
// against the surface's collider and paint at the hit's texture coordinate; counters
// (paint_counter.h) report how much of the painted state matches the reference, kept exact by
// recounting only the rectangles that a stroke touched.
//
//   { "type": "PaintableSurface", "textureWidth": 512, "textureHeight": 320, "look": "Tiles",
//     "color": [0.55, 0.8, 0.95, 1], "lineColor": [0.93, 0.96, 1, 1], "tileTexels": 32 }
//
// Texture coordinates map onto the object as the Cube's top face and the Plane do: u along the
// local x axis, v along the local z axis. `size` is the extent that u and v span in the
// object's local units (1 x 1 for a unit cube's face); with the object's world scale it gives
// the texel density that turns a brush radius in world units into texels.
//
// Uploads: whatever is painted marks its rectangle changed on the texture; the renderer
// uploads only those rectangles.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/graphics/texture.h"
#include "engine/paint/paint_pixels.h"
#include "engine/scene/component.h"

namespace eng {

class PaintCounter;

// The generated reference look.
enum class SurfaceLook { Plain, Tiles };

class PaintableSurface : public Component {
public:
    int textureWidth = 256;
    int textureHeight = 256;
    glm::vec2 size{1.0f, 1.0f};
    SurfaceLook look = SurfaceLook::Plain;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};      // the plain colour, or the tiles'
    glm::vec4 lineColor{0.9f, 0.9f, 0.9f, 1.0f};  // Tiles: the joints between tiles
    int tileTexels = 32;                          // Tiles: one tile's side, joint included
    int lineTexels = 2;                           // Tiles: the joint's width
    float tileShade = 0.06f;                      // Tiles: brightness spread from tile to tile

    // Builds both textures (if not yet built) and shows the painted one on this object's
    // MeshRenderer, if it has one.
    void OnCreate() override;

    // Built on first use, so that code may paint before the object's creation has run.
    Texture& texture();
    const Texture& reference();
    const std::shared_ptr<Texture>& sharedTexture();

    // Replaces the reference (a look made by code; a size other than the surface's is
    // refused with std::invalid_argument) and resets the painted state to it.
    void SetReference(const Texture& look);
    // The painted state becomes the reference again; counters recount.
    void ResetToReference();
    // Builds both textures anew from the fields above (for code that sets them after
    // creation), shows the new texture and recounts.
    void Rebuild();

    // Texels per world unit along u and v, at the object's present world scale.
    glm::vec2 texelsPerWorldUnit() const;
    glm::vec2 TexelAt(const glm::vec2& textureCoord) const {
        return textureCoord * glm::vec2(static_cast<float>(width()), static_cast<float>(height()));
    }
    int width() const;
    int height() const;

    // Paints stamps in order, marks the touched rectangle changed and keeps the counters
    // exact: each stamp tallies the change of every pixel it writes, in the same pass.
    void Paint(const BrushStamp* stamps, std::size_t count);
    void Paint(const BrushStamp& stamp) { Paint(&stamp, 1); }

private:
    friend class PaintCounter;
    void EnsureBuilt();
    void Register(PaintCounter& counter);
    void Unregister(PaintCounter& counter);

    std::shared_ptr<Texture> painted_;         // shared with the MeshRenderer
    std::unique_ptr<Texture> reference_;       // owned here
    std::vector<Ref<PaintCounter>> counters_;  // the live counters of this surface
    std::vector<StampTally> tallies_;          // one per counter for the stamps being laid, kept
};

}  // namespace eng

ENG_ENUM_NAMES(eng::SurfaceLook, {eng::SurfaceLook::Plain, "Plain"}, {eng::SurfaceLook::Tiles, "Tiles"})
