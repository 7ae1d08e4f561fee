/*
 * Ties the names that content uses to the graphics component types and their public members. Each
 * chain names one type, then binds field names to member pointers, so a member renamed in C++
 * keeps its content name as long as the string stays.
 */
#include "engine/graphics/register_graphics.h"

#include "engine/content/registry.h"
#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/static_batch.h"

namespace eng {

void RegisterGraphicsTypes() {
    Registry& registry = Registry::Instance();
    // The generated mesh and the texture have no field here; they are set only from code, through
    // SetMesh and SetTexture.
    registry.Component<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("castsShadow", &MeshRenderer::castsShadow)
        .Field("showsShadows", &MeshRenderer::showsShadows)
        .Field("mergeable", &MeshRenderer::mergeable);
    // No fields: what gets merged is decided by the renderers below it, through their own
    // mergeable field.
    registry.Component<StaticBatch>("StaticBatch");
    registry.Component<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientColor", &Light::ambientColor)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance);
    registry.Component<LineRenderer>("LineRenderer")
        .Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
    // As with MeshRenderer, the texture is left to code.
    registry.Component<SpriteRenderer>("SpriteRenderer")
        .Field("shape", &SpriteRenderer::shape)
        .Field("size", &SpriteRenderer::size)
        .Field("color", &SpriteRenderer::color)
        .Field("ringWidth", &SpriteRenderer::ringWidth);
}

}  // namespace eng
