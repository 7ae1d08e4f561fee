// The scene's drawables from content: fields load by their names, bad values are refused with
// their place, and line points follow their object when local.
#include <gtest/gtest.h>

#include "engine/content/content_error.h"
#include "engine/content/spawn.h"
#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/register_engine.h"
#include "engine/scene/world.h"
#include "support/temp_folder.h"

namespace {

// Type registration comes before the spawn because the template names its components by string.
// The third test adds its component directly in code and does without it.
TEST(GraphicsContentTest, DrawablesLoadFromATemplate) {
    eng::RegisterEngineTypes();
    testing_support::TempContent content;
    content.Write("yard.json", R"({"name": "Yard", "children": [
        {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "Plane", "color": [0.5, 0.6, 0.5, 1],
                                          "showsShadows": true, "castsShadow": false}]},
        {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
         "components": [{"type": "Light", "intensity": 0.9, "ambientColor": [0.3, 0.3, 0.4], "shadowStrength": 0.5}]},
        {"name": "Rope", "transform": {"position": [0, 5, 0]},
         "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, -4, 0]], "width": 0.1,
                         "useWorldSpace": false}]},
        {"name": "Aim", "components": [{"type": "SpriteRenderer", "shape": "Ring", "size": [2, 2]}]}]})");
    eng::World world;
    eng::SceneObject& yard = eng::SpawnTemplate(world, "yard.json");

    const auto* ground = yard.transform().Find("Ground")->object().Find<eng::MeshRenderer>();
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->mesh, eng::PrimitiveType::Plane);
    EXPECT_FALSE(ground->castsShadow);
    EXPECT_FLOAT_EQ(ground->color.y, 0.6f);
    // Ground has no transform of its own, so the bounds are those of the plane mesh at the origin:
    // it reaches 5 units to each side.
    EXPECT_NEAR(ground->worldBounds().max.x, 5.0f, 1e-4f);

    const eng::Light* sun = eng::Light::main(world);
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->intensity, 0.9f);
    // A positive pitch tips the forward axis down: its y is -sin(50°), about -0.77, well below the
    // limit of -0.5.
    EXPECT_LT(sun->transform().forward().y, -0.5f) << "pitched 50 degrees down";

    const auto* rope = yard.transform().Find("Rope")->object().Find<eng::LineRenderer>();
    // With useWorldSpace false, the object's position (0, 5, 0) is added to each point, so (0, -4,
    // 0) comes out as (0, 1, 0).
    EXPECT_EQ(rope->WorldPositions(), (std::vector<glm::vec3>{{0, 5, 0}, {0, 1, 0}}));
    EXPECT_EQ(yard.FindInTree<eng::SpriteRenderer>()->shape, eng::SpriteShape::Ring);
}

TEST(GraphicsContentTest, AnUnknownMeshNameIsRefusedWithItsPlace) {
    eng::RegisterEngineTypes();
    testing_support::TempContent content;
    content.Write("bad.json",
                  R"({"name": "Bad", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]})");
    eng::World world;
    try {
        eng::SpawnTemplate(world, "bad.json");
        // Reached only if the spawn did not throw.
        FAIL() << "loaded";
    } catch (const eng::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
        // The place is a path into the JSON: the first entry of the components list, then its
        // field.
        EXPECT_NE(what.find("/components/0/mesh"), std::string::npos) << what;
        EXPECT_NE(what.find("Cube, Sphere, Cylinder, Capsule, Plane, Quad"), std::string::npos) << what;
    }
    // The refused template must leave no half-built object in the world.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(GraphicsContentTest, LinePointsOutsideTheListAreAnError) {
    eng::World world;
    auto& line = world.CreateObject("Rope").AddComponent<eng::LineRenderer>();
    // Two points make 0 and 1 the valid indices, so the throwing calls below try the nearest index
    // on either side, 2 and -1.
    line.SetPointCount(2);
    line.SetPosition(1, {1, 2, 3});
    EXPECT_EQ(line.GetPosition(1), glm::vec3(1, 2, 3));
    EXPECT_THROW(line.SetPosition(2, {0, 0, 0}), std::out_of_range);
    EXPECT_THROW(line.GetPosition(-1), std::out_of_range);
}

}  // namespace
