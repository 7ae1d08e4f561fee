#pragma once
// Draws a mesh at its object's transform: a built-in primitive named in content, or a mesh made
// by code. Colour multiplies the texture (white when there is none); an alpha below 1 draws the
// object see-through, after the opaque ones.
//
//   { "type": "MeshRenderer", "mesh": "Cube", "color": [0.8, 0.2, 0.2, 1],
//     "castsShadow": true, "showsShadows": true, "mergeable": true }
//
// "mergeable": false keeps a renderer out of static batching (see static_batch.h) when something
// the engine cannot see moves it.
//
// A disabled MeshRenderer, or one on an inactive object, is not drawn.
#include <glm/glm.hpp>
#include <memory>

#include "engine/graphics/bounds.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/primitive_mesh.h"
#include "engine/graphics/texture.h"
#include "engine/scene/component.h"

namespace eng {

class MeshRenderer : public Component {
public:
    PrimitiveType mesh = PrimitiveType::Cube;  // used while no mesh is set by code
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};   // RGBA, 0..1
    bool castsShadow = true;
    bool showsShadows = true;
    bool mergeable = true;

    // A mesh made by code, shown instead of the primitive; nullptr returns to the primitive.
    // The caller may keep a mutable pointer to the same mesh and change it later.
    void SetMesh(std::shared_ptr<const Mesh> generated) { generated_ = std::move(generated); }
    // The mesh drawn now: the generated one, else the primitive.
    std::shared_ptr<const Mesh> sharedMesh() const;

    // Optional; nullptr draws the colour alone. Shared with whoever paints it.
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // The mesh's box carried into world space.
    Bounds worldBounds() const;

    // True while a StaticBatch draws this renderer as part of a merged mesh; the renderer then
    // skips it. Only StaticBatch sets it.
    bool merged() const { return merged_; }
    void SetMerged(bool merged) { merged_ = merged; }

private:
    bool merged_ = false;
    std::shared_ptr<const Mesh> generated_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace eng
