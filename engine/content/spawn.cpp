/*
 * Joins TemplateBuilder, which makes detached object trees, to the World, which takes ownership of
 * them.
 */
#include "engine/content/spawn.h"

#include "engine/content/template_builder.h"
#include "engine/scene/world.h"

namespace eng {

SceneObject& SpawnTemplate(World& world, const std::string& templatePath, Transform* parent) {
    BuiltTree built = TemplateBuilder(world).BuildTemplate(templatePath);
    return world.AdoptTree(std::move(built.objects), parent);
}

void LoadScene(World& world, const std::string& scenePath) {
    BuiltScene built = TemplateBuilder(world).BuildScene(scenePath);
    // Reached only once the build has succeeded; the roots are then adopted in file order.
    world.ClearScene();
    for (BuiltTree& tree : built.roots) world.AdoptTree(std::move(tree.objects), nullptr);
}

}  // namespace eng
