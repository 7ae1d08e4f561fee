// Outlines on a plot into collider children: what each built child holds, rebuilding, the
// designer's show/hide switch, the outlines' bounds and callbacks, and colliders that stop a
// ray where the outline's prism stands.
#include "game/authoring/mesh_collider_creator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/geometry/mesh_holder.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "game/authoring/shape_creator.h"
#include "game/register_game.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

// Two beds: an L-shaped one with a square hole (a planter) and a small triangle, their
// colliders built on the "Bump" layer (8).
constexpr const char* kBeds = R"({"name": "Beds", "transform": {"position": [3, 0, 2]},
    "components": [{"type": "ShapeCreator", "allowMultipleShapes": true, "shapes": [
        {"points": [[0, 0, 0], [6, 0, 0], [6, 0, 2], [2, 0, 2], [2, 0, 6], [0, 0, 6]]},
        {"points": [[0.5, 0, 0.5], [1.5, 0, 0.5], [1.5, 0, 1.5], [0.5, 0, 1.5]]},
        {"points": [[10, 0, 0], [12, 0, 0], [11, 0, 2]]}],
        "OnShapeModifiedCallbacks": [{"target": "Colliders", "component": "MeshColliderCreator",
                                      "method": "UpdateMesh3D"}]}],
    "children": [{"name": "Colliders", "components": [{"type": "MeshColliderCreator", "height": 0.5,
        "colliderLayer": ["Bump"], "collMaterial": [0.9, 0.2, 0.2, 0.4]}],
        "children": [{"name": "Stale"}]}]})";

// Each test works on a freshly spawned plot. The template's Colliders child holds the creator,
// while the outlines sit on its parent, so the creator has to search upwards for them. The "Stale"
// child stands for what an earlier build left behind.
class MeshColliderCreatorTest : public ::testing::Test {
protected:
    MeshColliderCreatorTest() {
        // Types must be registered before the template is spawned, because the template names its
        // components by type.
        RegisterGameTypes();
        content.Write("layers.json", R"({"0": "Default", "8": "Bump"})");
        content.Write("beds.json", kBeds);
        // The layer names have to be loaded before the spawn, or "Bump" in the template's mask
        // could not be resolved to layer 8.
        eng::Layers::Reload();
        beds = &eng::SpawnTemplate(world, "beds.json");
        creator = beds->FindInTree<MeshColliderCreator>();
    }

    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (eng::Transform* child : creator->transform().children()) names.push_back(child->object().name());
        return names;
    }

    // Declared before the world, so it is destroyed after it and the content folder outlives the
    // objects spawned from it.
    testing_support::TempContent content;
    eng::World world;
    // Both pointers refer to objects that the world owns; they are not to be deleted here.
    eng::SceneObject* beds = nullptr;
    MeshColliderCreator* creator = nullptr;
};

TEST_F(MeshColliderCreatorTest, EachSolidRegionBecomesAColliderChild) {
    testing_support::LogCapture log;
    creator->UpdateMesh3D();
    EXPECT_TRUE(log.Contains("UpdateMesh"));
    EXPECT_EQ(creator->shapeCreator.get(), beds->Find<ShapeCreator>());
    // Three outlines give two children: the planter lies inside the L and becomes its hole, not a
    // collider of its own. The Stale child is gone, and the numbering starts at 0.
    ASSERT_EQ(ChildNames(), (std::vector<std::string>{"Collider_0", "Collider_1"}));
    for (eng::Transform* child : creator->transform().children()) {
        eng::SceneObject& collider = child->object();
        EXPECT_EQ(collider.layer(), 8);
        const auto* holder = collider.Find<eng::MeshHolder>();
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(holder->sharedMesh(), nullptr);
        EXPECT_EQ(holder->sharedMesh()->name(), "GrassMeshCollider");
        const auto* renderer = collider.Find<eng::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Built colliders start hidden; the show/hide switch is what turns their renderers on.
        EXPECT_FALSE(renderer->enabled());
        // Holder and renderer point to one mesh, so a change to it shows in both.
        EXPECT_EQ(renderer->sharedMesh(), holder->sharedMesh());
        EXPECT_EQ(renderer->color, glm::vec4(0.9f, 0.2f, 0.2f, 0.4f));
        const auto* meshCollider = collider.Find<eng::MeshCollider>();
        ASSERT_NE(meshCollider, nullptr);
        // A convex collider would close the planter hole and the L's inner corner, and rays there
        // would hit.
        EXPECT_FALSE(meshCollider->convex);
        EXPECT_FALSE(meshCollider->trigger);
        ASSERT_NE(collider.Find<eng::RigidBody>(), nullptr);
        EXPECT_TRUE(collider.Find<eng::RigidBody>()->kinematic);
    }
    // The L with its planter hole: 6 + 4 floor points, raised.
    EXPECT_EQ(creator->transform().children()[0]->object().Find<eng::MeshHolder>()->vertices.size(), 20u);

    // Children of the previous build have to be removed first; otherwise this second run would
    // leave four.
    creator->UpdateMesh3D();
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Collider_0", "Collider_1"}))
        << "one set after a rebuild";
}

TEST_F(MeshColliderCreatorTest, BuiltCollidersStopRaysOnTheBedsButNotInTheirHoles) {
    creator->UpdateMesh3D();
    testing_support::RunFrames(world, 2);
    // Bit 8 alone is set (256), so a ray can hit only what is on the Bump layer.
    const int bump = 1 << 8;
    const struct {
        const char* where;
        glm::vec3 from;  // the bed's own coordinates, shifted by the plot's (3, 0, 2)
        bool hits;
    } rays[] = {
        {"on the L", {4.0f, 5, 1.0f}, true},
        {"on the L's long arm", {1.0f, 5, 5.0f}, true},
        {"in the planter hole", {1.0f, 5, 1.0f}, false},
        {"in the L's corner, outside it", {4.0f, 5, 4.0f}, false},
        {"on the triangle", {11.0f, 5, 0.5f}, true},
        {"beside everything", {20.0f, 5, 20.0f}, false},
    };
    // The misses are chosen close to the shapes: (1, 1) lies in the planter, which spans 0.5 to
    // 1.5, and (4, 4) lies in the L's bounding square but outside the L. On the triangle, z = 0.5
    // leaves x from 10.25 to 11.75, so 11 is inside.
    for (const auto& r : rays) {
        eng::RayHit hit;
        // Moves the point from bed to world coordinates: (4, 5, 1) becomes (7, 5, 3). The ray
        // starts at height 5 and, with a length of 10, reaches down to -5, well past the prism.
        const glm::vec3 from = r.from + glm::vec3(3, 0, 2);
        EXPECT_EQ(eng::Physics::CastRay(from, {0, -1, 0}, hit, 10.0f, bump), r.hits) << r.where;
        if (r.hits) {
            // The plot stands at height 0 and the template sets a height of 0.5, so a downward ray
            // meets the top face there and not the floor.
            EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f) << r.where << ": the prism's roof";
        }
    }
}

TEST_F(MeshColliderCreatorTest, OutlineChangesRebuildThroughTheCallbacks) {
    ShapeCreator& shapes = *beds->Find<ShapeCreator>();
    // Keeps the L and drops the planter and the triangle, leaving one region. The test never calls
    // the creator itself: the rebuild comes through the callback listed in the template.
    shapes.shapes.resize(1);
    shapes.OnShapeModified();
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Collider_0"}));
    shapes.shapes.clear();
    shapes.OnShapeModified();
    EXPECT_TRUE(ChildNames().empty()) << "no shapes, no children";
}

TEST_F(MeshColliderCreatorTest, WithoutAShapeCreatorTheChildrenStay) {
    testing_support::LogCapture log;
    auto& lonely = world.CreateObject("Lonely");
    world.CreateObject("Kept", &lonely.transform());
    // Lonely has no parent and is not part of the beds, so the upward search finds no outlines.
    // The creator has to give up before it removes any children, or Kept would be lost with
    // nothing to replace it.
    auto& orphan = lonely.AddComponent<MeshColliderCreator>();
    orphan.UpdateMesh3D();
    EXPECT_EQ(lonely.transform().children().size(), 1u);
    EXPECT_TRUE(
        log.Contains("MeshColliderCreator on 'Lonely': no ShapeCreator on the object or its parents"));
    for (const auto& line : log.lines) EXPECT_NE(line.text, "UpdateMesh") << "nothing was rebuilt";
}

TEST_F(MeshColliderCreatorTest, ShowHideVisualsFlipsEachChildsRenderer) {
    creator->UpdateMesh3D();
    // Reads the renderers in child order and dereferences each one, so it may be called only after
    // a build.
    const auto shown = [&] {
        std::vector<bool> enabled;
        for (eng::Transform* child : creator->transform().children())
            enabled.push_back(child->object().Find<eng::MeshRenderer>()->enabled());
        return enabled;
    };
    // The two renderers are put in different states first. Each must flip by itself, from {false,
    // true} to {true, false}; a switch that gave all children one common state would fail here.
    creator->transform().children()[1]->object().Find<eng::MeshRenderer>()->SetEnabled(true);
    creator->ShowHideVisuals();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
    creator->ShowHideVisuals();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
}

// The lowest set bit decides: bits 9 and 12 together give 9. An empty mask gives 0, the same as a
// mask of layer 0 alone. Bit 31 is the sign bit of an int, so that mask is negative and must still
// give 31.
TEST_F(MeshColliderCreatorTest, ColliderLayerIsTheLayerTheMaskNames) {
    const struct {
        int mask;
        int layer;
    } cases[] = {{0, 0}, {1 << 8, 8}, {1, 0}, {(1 << 9) | (1 << 12), 9}, {1 << 31, 31}};
    for (const auto& c : cases) {
        creator->colliderLayer = c.mask;
        EXPECT_EQ(creator->ColliderLayerIndex(), c.layer) << c.mask;
    }
}

TEST_F(MeshColliderCreatorTest, BoundsAndPositionOfTheOutlines) {
    ShapeCreator& shapes = *beds->Find<ShapeCreator>();
    ShapeBounds bounds = shapes.GetAllShapeBounds();
    // The points span 0 to 12 in x and 0 to 6 in z, so the centre is (6, 0, 3). The plot's own
    // position of (3, 0, 2) is not added. All points lie at y = 0, yet the size in y is 1.
    EXPECT_EQ(bounds.center, glm::vec3(6, 0, 3));
    EXPECT_EQ(bounds.size, glm::vec3(12, 1, 6));

    shapes.RefreshGoPosition();
    // The object has moved from (3, 0, 2) onto the first point of the first outline.
    EXPECT_EQ(beds->transform().position(), glm::vec3(0.0f));

    shapes.shapes = {Shape{}};
    // A position away from the origin, so that an unwanted move to zero would be noticed.
    beds->transform().SetPosition({1, 2, 3});
    shapes.RefreshGoPosition();
    EXPECT_EQ(beds->transform().position(), glm::vec3(1, 2, 3)) << "the first shape has no point yet";
    bounds = shapes.GetAllShapeBounds();
    // Without a single point there is nothing to measure and the extents are not finite, apart
    // from the fixed y size. Callers have to check for this before they place anything by these
    // bounds.
    EXPECT_FALSE(std::isfinite(bounds.center.x));
    EXPECT_FALSE(std::isfinite(bounds.size.z));
    EXPECT_EQ(bounds.size.y, 1.0f);
    EXPECT_EQ(shapes.handleRadius, 0.5f);
    EXPECT_EQ(creator->height, 0.5f);
    // A creator made directly has a height of 2; the 0.5 above comes from the template.
    EXPECT_EQ(MeshColliderCreator().height, 2.0f);
}

}  // namespace
