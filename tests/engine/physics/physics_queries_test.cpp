// Ray casts and box casts: nearest first, layer masks, triggers and texture coordinates.
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

using testing_support::MakeBox;

// Three thin slabs above each other on layers 0, 9 and 2 (the top one), and a trigger above them.
class StackedSlabs : public ::testing::Test {
protected:
    // The slabs are 0.2 thick, so their tops are at y = 0.1, 1.1 and 2.1, with the trigger's at
    // 3.1. The layer file is written first because the tests look up layers by name.
    void SetUp() override {
        content.Write("layers.json", R"({"0": "Default", "2": "NoRays", "9": "Garbage", "12": "Car"})");
        MakeBox(world, "Bottom", {0.0f, 0.0f, 0.0f}, {4.0f, 0.2f, 4.0f}, 0.0f);
        MakeBox(world, "Middle", {0.0f, 1.0f, 0.0f}, {4.0f, 0.2f, 4.0f}, 0.0f).SetLayer(9);
        MakeBox(world, "Top", {0.0f, 2.0f, 0.0f}, {4.0f, 0.2f, 4.0f}, 0.0f).SetLayer(2);
        auto& trigger = MakeBox(world, "Trigger", {0.0f, 3.0f, 0.0f}, {4.0f, 0.2f, 4.0f}, 0.0f);
        trigger.Find<eng::Collider>()->trigger = true;
    }
    // Casts from y = 10 down through all four boxes and returns the name of the first one hit, or
    // "-" for a miss. It skips triggers unless told otherwise, so the mask table compares solid
    // slabs only.
    std::string NearestDown(int mask, eng::TriggerHits triggers = eng::TriggerHits::Skip) {
        eng::RayHit hit;
        if (!eng::Physics::CastRay({0.5f, 10.0f, 0.5f}, {0, -1, 0}, hit, 100.0f, mask, triggers)) return "-";
        return hit.collider->object().name();
    }
    testing_support::TempContent content;
    eng::World world;
};

TEST_F(StackedSlabs, RayCastReturnsTheNearestColliderOfTheMask) {
    struct Case {
        int mask;
        const char* expected;
    };
    const Case cases[] = {
        {eng::Physics::kDefaultCastLayers, "Middle"},  // layer 2 is skipped by default
        {eng::Physics::AllLayers, "Top"},
        {eng::LayerSet::Named("Default"), "Bottom"},
        {eng::LayerSet::Named("Default", "Garbage"), "Middle"},
        {eng::LayerSet::Named("Car"), "-"},
        {eng::LayerSet::Named("NoSuchLayer"), "-"},
    };
    // The nearest slab whose layer is in the mask wins: layers 0 and 9 give Middle, layer 0 alone
    // gives Bottom. A name missing from the layer file matches nothing, not everything.
    for (const Case& c : cases) EXPECT_EQ(NearestDown(c.mask), c.expected) << "mask " << c.mask;
    EXPECT_EQ(NearestDown(eng::Physics::AllLayers, eng::TriggerHits::Include), "Trigger");
    EXPECT_EQ(NearestDown(eng::Physics::AllLayers, eng::TriggerHits::WorldDefault), "Trigger")
        << "casts see triggers unless told otherwise";
}

TEST_F(StackedSlabs, HitReportsPointNormalDistanceAndAllHitsComeNearestFirst) {
    eng::RayHit hit;
    // The direction has length 2 on purpose of the check: the distance must still be 7.9, from y =
    // 10 to the top slab at 2.1, so it is measured in world units and not in multiples of the
    // direction.
    ASSERT_TRUE(eng::Physics::CastRay({0.5f, 10.0f, 0.5f}, {0, -2, 0}, hit, 100.0f, eng::Physics::AllLayers,
                                      eng::TriggerHits::Skip));
    EXPECT_NEAR(hit.point.y, 2.1f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 7.9f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_FALSE(hit.rigidBody);
    EXPECT_EQ(hit.transform.get(), &hit.collider->transform());
    // The same ray with a reach of 7.8 ends 0.1 above the top slab.
    EXPECT_FALSE(eng::Physics::CastRay({0.5f, 10.0f, 0.5f}, {0, -1, 0}, 7.8f, eng::Physics::AllLayers,
                                       eng::TriggerHits::Skip))
        << "too short to reach";

    std::vector<std::string> names;
    // No mask or trigger choice is passed, so the defaults apply: Top is missing because layer 2
    // is skipped, and the trigger is included.
    for (const auto& h : eng::Physics::CastRayAll({{0.5f, 10.0f, 0.5f}, {0, -1, 0}}, 100.0f)) {
        names.push_back(h.collider->object().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Middle", "Bottom"}));
}

// Compares a thin ray with boxes of two sizes on the same line. The ledge starts at x = 0.05, so
// only a box with a half size above 0.05 can touch it.
TEST(PhysicsQueriesTest, BoxCastFindsASurfaceBesideTheRayWithinItsHalfSize) {
    eng::World world;
    // A ledge whose edge lies 0.05 beside the vertical line x = 0.
    MakeBox(world, "Ledge", {1.05f, 0.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, 0.0f);
    const glm::vec3 carrier(0.0f, 5.0f, 0.0f);
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    EXPECT_FALSE(eng::Physics::CastRay(carrier, down, 1000.0f));
    eng::RayHit hit;
    // A half size of 0.1 reaches x = 0.1 and overlaps the ledge's edge. The later cast with 0.04
    // stops short of 0.05 and misses.
    ASSERT_TRUE(eng::Physics::CastBox(carrier, glm::vec3(0.1f), down, hit, glm::quat(1, 0, 0, 0), 1000.0f));
    EXPECT_EQ(hit.collider->object().name(), "Ledge");
    // The distance is how far the box's centre travels: from y = 5 to 0.2, where its lower face
    // meets the ledge's top at 0.1, so 4.8.
    EXPECT_NEAR(hit.distance, 5.0f - 0.1f - 0.1f, 1e-3f) << "the box's bottom met the ledge's top";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
    EXPECT_FALSE(eng::Physics::CastBox(carrier, glm::vec3(0.04f), down, hit, glm::quat(1, 0, 0, 0), 1000.0f))
        << "a box narrower than the gap passes by";
}

TEST(PhysicsQueriesTest, TextureCoordinateOfAHitMatchesThePointOnPlanesAndBoxes) {
    eng::World world;
    auto& plane = world.CreateObject("Pool");
    plane.transform().SetPosition({2.0f, 0.0f, 1.0f});
    plane.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    // The x scale of 2 turns the 5 x 6 mesh into x from -3 to 7 and z from -2 to 4 around the
    // object's position, so the test also covers coordinates under uneven scale.
    plane.AddComponent<eng::MeshCollider>().SetMesh(eng::PlaneMesh(5.0f, 6.0f));  // 10 x 6 once scaled
    // The centre and two points near opposite corners. For (-2.5, 3.5) the formulas give u = -4.5
    // / 10 + 0.5 = 0.05 and v = 2.5 / 6 + 0.5, about 0.917.
    for (const glm::vec2 xz : {glm::vec2(2.0f, 1.0f), glm::vec2(-2.5f, 3.5f), glm::vec2(6.9f, -1.9f)}) {
        eng::RayHit hit;
        ASSERT_TRUE(eng::Physics::CastRay({xz.x, 3.0f, xz.y}, {0, -1, 0}, hit, 10.0f));
        EXPECT_NEAR(hit.textureCoord.x, (xz.x - 2.0f) / 10.0f + 0.5f, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, (xz.y - 1.0f) / 6.0f + 0.5f, 1e-4f);
        EXPECT_GE(hit.triangleIndex, 0);
    }

    // The crate spans x -1 to 1, y 9 to 11 and z -2 to 2. It hangs above the pool, so the downward
    // ray has to report the crate as the nearer hit.
    auto& box = MakeBox(world, "Crate", {0.0f, 10.0f, 0.0f}, {2.0f, 2.0f, 4.0f}, 0.0f);
    eng::RayHit top;
    ASSERT_TRUE(eng::Physics::CastRay({0.5f, 20.0f, -1.0f}, {0, -1, 0}, top, 100.0f));
    EXPECT_EQ(top.collider.get(), box.Find<eng::Collider>());
    // The hit at x = 0.5, z = -1 gives u = (0.5 + 1) / 2 = 0.75 and v = (-1 + 2) / 4 = 0.25.
    EXPECT_NEAR(top.textureCoord.x, 0.75f, 1e-4f) << "u along x on the top face";
    EXPECT_NEAR(top.textureCoord.y, 0.25f, 1e-4f) << "v along z on the top face";
    eng::RayHit side;
    ASSERT_TRUE(eng::Physics::CastRay({5.0f, 10.5f, 1.0f}, {-1, 0, 0}, side, 100.0f));
    // On the +x face the hit is at z = 1, y = 10.5, so u = (1 + 2) / 4 = 0.75 and v = (10.5 - 9) /
    // 2 = 0.75.
    EXPECT_NEAR(side.textureCoord.x, 0.75f, 1e-4f) << "u along z on a side facing x";
    EXPECT_NEAR(side.textureCoord.y, 0.75f, 1e-4f) << "v along y";
}

TEST(PhysicsQueriesTest, TextureCoordinatesOnEveryBoxFaceMatchTheDrawnCube) {
    // The drawn cube's faces: u along `right`, v along `up` (engine/graphics/primitive_mesh.cpp).
    struct Face {
        // The cube has half size 1 and is centred on the origin, so a face's normal is also its
        // centre point, and right and up reach from there to its edges.
        glm::vec3 normal, right, up;
    };
    eng::World world;
    MakeBox(world, "Cube", glm::vec3(0.0f), glm::vec3(2.0f), 0.0f);
    for (const Face& f : {Face{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, Face{{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                          Face{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, Face{{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                          Face{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, Face{{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}}) {
        SCOPED_TRACE(testing::Message() << "face " << f.normal.x << " " << f.normal.y << " " << f.normal.z);
        // A point a quarter across and three quarters up the face.
        const glm::vec3 onFace = f.normal + f.right * -0.5f + f.up * 0.5f;
        eng::RayHit hit;
        // Starts 5 outside the face and looks straight back at it, so the face under test is the
        // first thing hit.
        ASSERT_TRUE(eng::Physics::CastRay(onFace + f.normal * 5.0f, -f.normal, hit));
        // An offset of -0.5 along right gives (-0.5 + 1) / 2 = 0.25, and +0.5 along up gives 0.75.
        // The values differ, so swapped or mirrored axes would show.
        EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-3f);
    }
}

// No frame is run in this test, so every change to the marker has to be picked up by the next cast
// itself.
TEST(PhysicsQueriesTest, CastsSeeTransformsMovedSinceTheLastStep) {
    eng::World world;
    auto& marker = MakeBox(world, "Marker", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 0.0f);
    EXPECT_TRUE(eng::Physics::CastRay({0, 5, 0}, {0, -1, 0}));
    // The marker now covers x = 2.5 to 3.5. The old place must be empty and the new one filled,
    // which shows that the collider moved and was not copied or left behind.
    marker.transform().SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_FALSE(eng::Physics::CastRay({0, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(eng::Physics::CastRay({3, 5, 0}, {0, -1, 0}));
    // Switching the collider off must also take effect before the next step, at the very spot that
    // was just hit.
    marker.Find<eng::Collider>()->SetEnabled(false);
    EXPECT_FALSE(eng::Physics::CastRay({3, 5, 0}, {0, -1, 0}));
}

}  // namespace
