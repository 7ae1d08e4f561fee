/*
 * Walks the object tree once, at creation, and overwrites the colour of the mesh renderers on
 * objects whose name matches a part.
 */
#include "game/minigames/removal/drunk_outfit.h"

#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/scene_object.h"

void DrunkOutfit::OnCreate() {
    object().VisitDepthFirst(true, [this](eng::SceneObject& o) {
        // Names must match exactly, case included; any other object gets null and keeps its
        // colours.
        const glm::vec4* color = o.name() == "Shirt"      ? &shirt
                                 : o.name() == "Trousers" ? &trousers
                                 : o.name() == "Skin"     ? &skin
                                                          : nullptr;
        if (color != nullptr && color->w > 0.0f) {
            o.ForEach<eng::MeshRenderer>([color](eng::MeshRenderer& mesh) { mesh.color = *color; });
        }
        return true;
    });
}
