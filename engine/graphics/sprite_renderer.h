#pragma once
// A flat picture at its object's position that always faces the camera: markers, halos, icons.
// Unlit, drawn after the opaque scene with alpha blending, hidden by what stands in front.
//
//   { "type": "SpriteRenderer", "shape": "Ring", "size": [1.5, 1.5], "color": [1, 1, 1, 0.8] }
//
// The shape is drawn by the renderer (a filled square, a disc, or a ring of ringWidth, a
// fraction of the radius); a texture, when set, is multiplied in.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/enum_names.h"
#include "engine/graphics/texture.h"
#include "engine/scene/component.h"

namespace eng {

enum class SpriteShape { Square, Disc, Ring };

class SpriteRenderer : public Component {
public:
    SpriteShape shape = SpriteShape::Square;
    glm::vec2 size{1.0f, 1.0f};  // world units, times the object's scale
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float ringWidth = 0.25f;

    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::SpriteShape, {eng::SpriteShape::Square, "Square"}, {eng::SpriteShape::Disc, "Disc"},
               {eng::SpriteShape::Ring, "Ring"})
