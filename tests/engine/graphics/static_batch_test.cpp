// Static batching, headless: the merged vertices, which renderers join a batch and which leave
// it, and the visible runs that hiding leaves.
#include "engine/graphics/static_batch.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "support/frames.h"

namespace {

// Two triangles of a unit square in the XZ plane, facing up, with distinct texture coordinates.
std::shared_ptr<eng::Mesh> Square() {
    // The corners run so that cross(corner 1 - corner 0, corner 2 - corner 0) is (0, 1, 0). The
    // winding therefore agrees with the stored normal, which the front-face check below depends
    // on.
    std::vector<eng::Vertex> v(4);
    const glm::vec3 corners[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = corners[i];
        v[i].normal = {0, 1, 0};
        v[i].uv = {corners[i].x, corners[i].z};
    }
    return std::make_shared<eng::Mesh>(v, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

// Takes the position in idx of a triangle's first index, not the triangle's number, and returns
// the cross product of two edges. Its length is twice the triangle's area, so callers should use
// only its direction.
glm::vec3 FrontOf(const std::vector<eng::Vertex>& v, const std::vector<std::uint32_t>& idx, std::size_t t) {
    const glm::vec3 a = v[idx[t]].position;
    return glm::cross(v[idx[t + 1]].position - a, v[idx[t + 2]].position - a);
}

// Appends the square under three matrices and compares each vertex with one worked out here. The
// mirrored case is the special one, because a matrix with a negative determinant reverses the
// winding of a triangle.
TEST(StaticBatchTest, AMergedMeshCarriesPositionsAndNormalsKeepsTheRestAndStaysFrontFacing) {
    const auto square = Square();
    const struct {
        const char* what;
        glm::mat4 matrix;
    } cases[] = {
        {"moved and stretched", glm::scale(glm::translate(glm::mat4(1.0f), {3, 1, -2}), {2.0f, 1.0f, 0.5f})},
        {"turned on its side", glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1})},
        {"mirrored", glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<eng::Vertex> vertices(1);  // something already there: indices must shift
        // A triangle already in the list, so the appended indices start at position 3 and must
        // refer to vertices 1 to 4 instead of 0 to 3.
        std::vector<std::uint32_t> indices{0, 0, 0};
        eng::AppendTransformedMesh(*square, c.matrix, vertices, indices);
        // The sizes are fatal checks because the loops below index into both lists.
        ASSERT_EQ(vertices.size(), 5u);
        ASSERT_EQ(indices.size(), 9u);
        // Normals go through the inverse transpose, which keeps them perpendicular to the surface
        // under uneven scaling. It can change their length, hence the normalize. Turned on its
        // side, up becomes (-1, 0, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(c.matrix)));
        const glm::vec3 up = glm::normalize(normalMatrix * glm::vec3(0, 1, 0));
        for (int i = 0; i < 4; ++i) {
            const eng::Vertex& from = square->vertices()[i];
            const eng::Vertex& to = vertices[1 + i];
            const glm::vec3 expected = glm::vec3(c.matrix * glm::vec4(from.position, 1.0f));
            EXPECT_NEAR(glm::length(to.position - expected), 0.0f, 1e-5f);
            EXPECT_NEAR(glm::length(to.normal - up), 0.0f, 1e-5f) << "carried and of unit length";
            EXPECT_EQ(to.uv, from.uv) << "copied as it was";
        }
        // Starts after the old triangle. Mirrored in x with the indices left in order, the first
        // triangle would have the cross product (0, -1, 0) against a normal of (0, 1, 0), so the
        // merge has to reverse the order for such a matrix.
        for (std::size_t t = 3; t < indices.size(); t += 3) {
            EXPECT_GE(indices[t], 1u);
            EXPECT_GT(glm::dot(FrontOf(vertices, indices, t), vertices[indices[t]].normal), 0.0f)
                << "the front face still faces along the normal";
        }
    }
}

// Gives each test a fresh world, a way to add coloured renderers, and counts read back from the
// batch's groups. Counting by colour lets a test tell which renderers are still drawn after they
// have been merged into one mesh.
class StaticBatchSceneTest : public ::testing::Test {
protected:
    // The position is relative to the parent. The returned reference lets a test change the
    // renderer later, after it has joined a batch.
    eng::MeshRenderer& Add(const std::string& name, eng::SceneObject& parent, const glm::vec4& color,
                           const glm::vec3& position = glm::vec3(0.0f)) {
        eng::SceneObject& object = world.CreateObject(name, &parent.transform());
        object.transform().SetPositionInParent(position);
        auto& renderer = object.AddComponent<eng::MeshRenderer>();
        renderer.color = color;
        return renderer;
    }
    // Index count of the visible triangles that carry `color` (the renderers' colours are baked
    // into the merged vertices), and how many visible runs hold any of them.
    std::pair<std::uint32_t, int> Visible(const eng::StaticBatch& batch, const glm::vec4& color) {
        std::uint32_t indices = 0;
        int runs = 0;
        for (const auto& group : batch.groups()) {
            // The shadow casters' mesh holds the same renderers again, so counting it would count
            // their triangles twice.
            if (group.shadowCasters) continue;
            const auto& vertices = group.mesh->vertices();
            const auto& all = group.mesh->indices();
            for (const auto& range : group.visible) {
                std::uint32_t here = 0;
                // A range counts entries of the index list, not triangles or vertices, so a step
                // of 3 goes from triangle to triangle.
                for (std::uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; i += 3) {
                    // The triangle's first vertex stands for all three, since one renderer's
                    // colour is baked into all of its vertices.
                    if (vertices[all[i]].color * group.color == color) here += 3;
                }
                indices += here;
                // A run that mixes colours counts once for each colour asked about, so a red wall
                // and a blue door may share one run.
                runs += here > 0 ? 1 : 0;
            }
        }
        return {indices, runs};
    }
    // Counts the groups that draw colour, leaving out those that only cast shadows.
    int Looks(const eng::StaticBatch& batch) {
        int looks = 0;
        for (const auto& group : batch.groups()) looks += group.shadowCasters ? 0 : 1;
        return looks;
    }

    static constexpr glm::vec4 kRed{1, 0, 0, 1};
    static constexpr glm::vec4 kBlue{0, 0, 1, 1};
    eng::World world;
};

// Builds a house of three floors with three red walls each, and a blue door on the ground floor.
// Parts are then hidden and shown again, with a Refresh after each change, since the visible runs
// are read only after it.
TEST_F(StaticBatchSceneTest, StillRenderersMergePerLookAndAHiddenFloorLeavesOneGap) {
    eng::SceneObject& root = world.CreateObject("Plot");
    root.transform().SetPosition({10, 0, 0});
    eng::SceneObject& house = world.CreateObject("House", &root.transform());
    eng::SceneObject& ground = world.CreateObject("Ground", &house.transform());
    eng::SceneObject& upper = world.CreateObject("Upper", &house.transform());
    eng::SceneObject& roof = world.CreateObject("Roof", &house.transform());
    std::vector<eng::MeshRenderer*> all;
    for (int i = 0; i < 3; ++i) all.push_back(&Add("Wall", ground, kRed, {0, 0, i}));
    for (int i = 0; i < 3; ++i) all.push_back(&Add("Wall", upper, kRed, {0, 1, i}));
    for (int i = 0; i < 3; ++i) all.push_back(&Add("Wall", roof, kRed, {0, 2, i}));
    all.push_back(&Add("Door", ground, kBlue));
    auto& batch = root.AddComponent<eng::StaticBatch>();
    batch.Refresh();

    EXPECT_EQ(batch.mergedCount(), 10);
    for (const eng::MeshRenderer* r : all) EXPECT_TRUE(r->merged());
    EXPECT_EQ(Looks(batch), 1) << "both colours in one mesh, each in its own vertices";
    // The index count is read from the mesh, so the expectations below count in whole cubes.
    const std::uint32_t cube = static_cast<std::uint32_t>(all[0]->sharedMesh()->indices().size());
    EXPECT_EQ(Visible(batch, kRed), std::make_pair(9 * cube, 1));

    // Switching off the parent hides its three walls without touching their renderers. The walls
    // of one floor lie together in the merged mesh, so the red run splits into just two, before
    // and after the gap.
    upper.Switch(false);
    batch.Refresh();
    EXPECT_EQ(Visible(batch, kRed), std::make_pair(6 * cube, 2)) << "the upper floor is one gap";
    // all[3] is the first wall of the upper floor, and all[0] below is the first on the ground
    // floor.
    all[3]->color.w = 0.0f;  // under the hidden floor anyway: counts once as a look change
    all[0]->SetEnabled(false);
    batch.Refresh();
    // Nine walls less the three upstairs and the disabled one leave five.
    EXPECT_EQ(Visible(batch, kRed).first, 5 * cube) << "a disabled renderer is left out too";
    EXPECT_EQ(Visible(batch, kBlue), std::make_pair(cube, 1));

    upper.Switch(true);
    all[0]->SetEnabled(true);
    batch.Refresh();
    // Everything is switched on again, so only all[3] is missing: 9 - 1 = 8.
    EXPECT_EQ(Visible(batch, kRed).first, 8 * cube) << "shown again, but for the one of alpha 0";

    // The shadow casters' mesh holds every caster; its runs follow the same hiding.
    roof.Switch(false);
    batch.Refresh();
    for (const auto& group : batch.groups()) {
        if (!group.shadowCasters) continue;
        std::uint32_t indices = 0;
        for (const auto& range : group.visible) indices += range.indexCount;
        // With the roof off, the ground floor gives 3 walls and the door, and the upper floor 2,
        // as the wall of alpha 0 casts no shadow either.
        EXPECT_EQ(indices, 6 * cube) << "three walls, the door and two more walls";
    }
}

// Puts one renderer of each kind under a single root, then moves or recolours them one by one. The
// steps build on each other: a renderer that has left the batch stays out for the later ones.
TEST_F(StaticBatchSceneTest, WhatMovesIsNeverMergedAndWhatStartsMovingLeavesTheBatch) {
    eng::SceneObject& root = world.CreateObject("Plot");
    auto& still = Add("Still", root, kRed);
    eng::SceneObject& garbage = world.CreateObject("Garbage", &root.transform());
    garbage.AddComponent<eng::RigidBody>();
    auto& onBody = Add("Bag", garbage, kRed);
    eng::SceneObject& hot = world.CreateObject("Hot", &root.transform());
    // A kinematic body counts as still until its transform changes, so its renderer is merged at
    // first.
    hot.AddComponent<eng::RigidBody>().kinematic = true;  // moved by code alone, as a wall could be
    auto& onKinematic = Add("Iron", hot, kRed);
    auto& glass = Add("Glass", root, {1, 1, 1, 0.5f});
    auto& marked = Add("Marked", root, kRed);
    marked.mergeable = false;
    auto& door = Add("Door", root, kBlue);
    auto& batch = root.AddComponent<eng::StaticBatch>();
    batch.Refresh();

    EXPECT_TRUE(still.merged());
    EXPECT_FALSE(onBody.merged()) << "under a body";
    EXPECT_TRUE(onKinematic.merged()) << "under a kinematic body";
    EXPECT_FALSE(glass.merged()) << "see-through";
    EXPECT_FALSE(marked.merged()) << "marked in content";
    EXPECT_TRUE(door.merged());

    // A door that opens (a tween, a routine, a game component) leaves from the frame it moved.
    door.transform().SetLocalEulerDegrees({0, 90, 0});
    batch.Refresh();
    EXPECT_FALSE(door.merged());
    EXPECT_EQ(Visible(batch, kBlue).first, 0u);
    // Back at its first rotation the door looks as if it had never moved, yet having moved once
    // keeps it out.
    door.transform().SetLocalEulerDegrees({0, 0, 0});
    batch.Refresh();
    EXPECT_FALSE(door.merged()) << "for good";
    // The body's object moves, not the renderer's own, so a change in a parent must be noticed
    // too.
    hot.transform().SetPositionInParent({0, 1, 0});  // picked up
    batch.Refresh();
    EXPECT_FALSE(onKinematic.merged());

    // The root itself may move: the merged meshes go with it.
    root.transform().SetPosition({5, 0, 5});
    batch.Refresh();
    EXPECT_TRUE(still.merged());
    // GLM matrices are stored by column, and column 3 holds the translation.
    EXPECT_EQ(batch.rootToWorld()[3], glm::vec4(5, 0, 5, 1));

    // A look that changes is merged again with it, until it changes too often.
    still.color = kBlue;
    batch.Refresh();
    EXPECT_TRUE(still.merged());
    EXPECT_GT(Visible(batch, kBlue).first, 0u) << "now in the blue mesh";
    EXPECT_EQ(Visible(batch, kRed).first, 0u);
    // The renderer is blue when the loop starts, so beginning with red makes every pass a real
    // change. With the change to blue above, that is one more than kMaxLookChanges.
    for (int i = 0; i < eng::StaticBatch::kMaxLookChanges; ++i) {
        still.color = i % 2 == 0 ? kRed : kBlue;
        batch.Refresh();
    }
    EXPECT_FALSE(still.merged()) << "a look that keeps changing draws on its own";

    // Removing the batch hands every renderer back.
    auto& other = Add("Other", root, kRed);
    // The new renderer was added after the batch was first built, and an explicit Build takes it
    // in.
    batch.Build();
    EXPECT_TRUE(other.merged());
    // Switching the root off is enough to release the renderers; the component itself is not
    // removed.
    root.Switch(false);
    EXPECT_FALSE(other.merged());
}

TEST_F(StaticBatchSceneTest, ADestroyedRendererTakesItsTrianglesAlong) {
    eng::SceneObject& root = world.CreateObject("Plot");
    Add("Kept", root, kRed);
    auto& gone = Add("Gone", root, kRed, {2, 0, 0});
    auto& batch = root.AddComponent<eng::StaticBatch>();
    batch.Refresh();
    // Two equal cubes are visible here, so half of this count is one cube.
    const std::uint32_t two = Visible(batch, kRed).first;
    world.Destroy(gone.object());
    // A frame runs between Destroy and Refresh. The reference gone must not be used from here on.
    testing_support::RunFrames(world, 1);
    batch.Refresh();
    EXPECT_EQ(Visible(batch, kRed).first, two / 2);
    EXPECT_EQ(batch.mergedCount(), 1);
}

}  // namespace
