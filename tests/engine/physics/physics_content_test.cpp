// Physics components authored in content: fields, references, layer masks, and bad data.
#include <gtest/gtest.h>

#include "engine/content/content_error.h"
#include "engine/content/registry.h"
#include "engine/content/spawn.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/joint.h"
#include "engine/physics/layer_set.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/register_engine.h"
#include "support/log_capture.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

// A component known only to these tests. It gives content a layer mask field to fill in, and the
// crane test then casts with the loaded mask.
class Caster : public eng::Component {
public:
    eng::LayerSet layerMask;
};

class PhysicsContentTest : public ::testing::Test {
protected:
    // Types and layer names have to be in place before a template is spawned, since loading looks
    // up component types, fields and layer names.
    void SetUp() override {
        eng::RegisterEngineTypes();
        eng::Registry::Instance().Component<Caster>("Caster").Field("layerMask", &Caster::layerMask);
        // A name's key is its bit in a mask, so "Car" is 1 << 12. "Cars" is left undefined, and
        // the bad-content test depends on that.
        content.Write("layers.json", R"({"0": "Default", "2": "NoRays", "12": "Car"})");
    }
    // Declared before the world, so the content folder is removed only after the world has been
    // destroyed.
    testing_support::TempContent content;
    eng::World world;
};

// Loads a nested rig, checks the fields as read, then runs it to show that bodies, colliders and
// the joint work together.
TEST_F(PhysicsContentTest, ARigWithBodiesCollidersAndAJointLoads) {
    // The crane's body is on the root and Magnet has a collider but no body, so Magnet belongs to
    // the crane's body. The car has its own body, and its joint names the crane as ".". The floor
    // has no body above it and is static.
    content.Write("crane.json", R"({"name": "Crane", "components": [
            {"type": "RigidBody", "kinematic": true, "mass": 5},
            {"type": "Caster", "layerMask": ["Default", "Car"]}],
        "children": [
            {"name": "Magnet", "transform": {"position": [0, -1, 0]}, "components": [
                {"type": "SphereCollider", "radius": 0.25, "center": [0, -0.1, 0]}]},
            {"name": "Car", "layer": "Car", "transform": {"position": [0, -2, 0]}, "components": [
                {"type": "RigidBody", "mass": 2, "drag": 0.5, "locks": "LockTurn"},
                {"type": "BoxCollider", "size": [2, 1, 4]},
                {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 0, "trigger": true},
                {"type": "HingeJoint", "attachedBody": ".", "anchor": [0, 0.5, 0], "axis": [0, 0, 1],
                 "limited": true, "limits": {"min": -20, "max": 20}, "sprung": true,
                 "spring": {"stiffness": 3, "damping": 1}, "breakingForce": 500}]},
            {"name": "Floor", "transform": {"position": [0, -4, 0]}, "components": [
                {"type": "MeshCollider", "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]],
                 "triangles": [0, 3, 2, 0, 2, 1], "uv": [[0, 0], [1, 0], [1, 1], [0, 1]]}]}]})");
    // The crane is spawned through an outer template, so "." in the joint has to mean the root of
    // crane.json, not the outermost object. The attachedBody check below confirms this.
    content.Write("rig.json", R"({"name": "Rig", "children": [{"template": "crane.json"}]})");
    eng::SceneObject& rig = eng::SpawnTemplate(world, "rig.json");
    eng::SceneObject& crane = *world.FindObject("Crane");
    eng::SceneObject& car = *world.FindObject("Car");
    // Bit 0 plus bit 12, 1 + 4096 = 4097.
    EXPECT_EQ(crane.Find<Caster>()->layerMask.value, (1 << 0) | (1 << 12));
    EXPECT_TRUE(crane.Find<eng::RigidBody>()->kinematic);
    EXPECT_EQ(car.Find<eng::RigidBody>()->locks, eng::BodyLocks::LockTurn);
    auto* hinge = car.Find<eng::HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->attachedBody.get(), crane.Find<eng::RigidBody>());
    EXPECT_EQ(hinge->limits.max, 20.0f);
    EXPECT_EQ(hinge->spring.damping, 1.0f);
    EXPECT_EQ(hinge->breakingForce, 500.0f);

    testing_support::RunFrames(world, 30);
    auto& physics = eng::PhysicsWorld::Of(world);
    EXPECT_EQ(physics.bodyCount(), 2);
    // Magnet's sphere, the car's box and trigger capsule, and the floor mesh. The trigger counts
    // as a collider too.
    EXPECT_EQ(physics.colliderCount(), 4);
    EXPECT_EQ(physics.jointCount(), 1);
    // In these 30 frames an unsupported car would have fallen about a metre, far outside the
    // tolerance.
    EXPECT_NEAR(car.transform().position().y, -2.0f, 0.05f) << "the car hangs from the crane";
    eng::RayHit hit;
    // The mask lets through both Magnet's layer and the car's, so distance decides. Magnet's
    // sphere is centred at y = -1.1 with its top at -0.85, above the car's top at -1.5.
    ASSERT_TRUE(
        eng::Physics::CastRay({0.0f, 10.0f, 0.0f}, {0, -1, 0}, hit, 100.0f, crane.Find<Caster>()->layerMask));
    EXPECT_EQ(hit.collider->object().name(), "Magnet") << "the crane's child collider, above the car";
    EXPECT_EQ(hit.rigidBody.get(), crane.Find<eng::RigidBody>());
    (void)rig;
}

// Each case must fail with an error that names the file and the path to the bad value, down to the
// list entry or key at fault.
TEST_F(PhysicsContentTest, BadPhysicsContentIsRefusedWithItsPlace) {
    struct Case {
        const char* json;
        std::string message;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Caster", "layerMask": ["Default", "Cars"]}]})",
         "bad.json: /components/0/layerMask/1: unknown layer 'Cars'"},
        {R"({"components": [{"type": "Caster", "layerMask": "Default"}]})",
         "bad.json: /components/0/layerMask: expected a layer mask (a number or a list of layer names), "
         "found the "
         "string \"Default\""},
        {R"({"components": [{"type": "HingeJoint", "limits": {"min": -20, "high": 20}}]})",
         "bad.json: /components/0/limits/high: unknown key 'high'"},
        {R"({"components": [{"type": "RigidBody", "locks": "FreezeEverything"}]})",
         "bad.json: /components/0/locks: 'FreezeEverything' is not one of None, LockMoveX"},
    };
    int file = 0;
    for (const Case& c : cases) {
        const std::string name = "bad" + std::to_string(file++) + ".json";
        content.Write(name, c.json);
        try {
            eng::SpawnTemplate(world, name);
            ADD_FAILURE() << "loaded: " << c.json;
        } catch (const eng::ContentError& e) {
            // The table writes "bad.json" for the file. Here that part is cut off and the real
            // name put in front, so case 0 expects text starting with "bad0.json:
            // /components/0/layerMask/1".
            const std::string expected = name + c.message.substr(std::string("bad.json").size());
            // Only the beginning is compared, because the last case gives just the start of the
            // list of allowed names.
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
        }
    }
    // All the cases share one world, so a count of zero shows that no refused template left a
    // half-built object behind.
    EXPECT_EQ(world.objectCount(), 0u);
}

// The same bad index is met in two ways: content is refused with an exception while loading, and a
// mesh built in code reaches physics and is reported in the log.
TEST_F(PhysicsContentTest, AMeshThatDoesNotFitItsIndicesIsReportedOnceAndCollidesWithNothing) {
    // From content it is refused as it loads, before play meets it.
    content.Write("broken.json", R"({"name": "Broken", "components": [
        {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 2, 7]}]})");
    try {
        eng::SpawnTemplate(world, "broken.json");
        ADD_FAILURE() << "a triangle of a missing vertex loaded";
    } catch (const eng::ContentError& e) {
        // The path ends in the zero-based place in the triangle list. Entry 2 holds 7, while three
        // vertices allow only 0 to 2.
        EXPECT_STREQ(e.what(),
                     "broken.json: /components/0/triangles/2: vertex 7 is not one of the 3 vertices");
    }

    // Made by code, it is reported once in play.
    testing_support::LogCapture log;
    auto& broken = world.CreateObject("Broken");
    auto& mesh = broken.AddComponent<eng::MeshCollider>();
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Setting the fields directly skips the content check, so the bad index is first noticed when
    // physics builds the shape.
    mesh.triangles = {0, 2, 7};
    testing_support::RunFrames(world, 10);
    // The point (0.2, 0.2) lies inside the triangle that the three real vertices span, so a miss
    // shows that the whole mesh was left out.
    EXPECT_FALSE(eng::Physics::CastRay({0.2f, 1.0f, 0.2f}, {0, -1, 0}));
    // Ten frames and a cast have used the collider by now, and there must still be a single error.
    // The assert also protects the read of lines[0] below.
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.lines[0].text,
              "MeshCollider on 'Broken' collides with nothing: triangle index 7 (entry 2) is outside its 3 "
              "vertices.");
}

TEST_F(PhysicsContentTest, AMeshColliderTakesTheRenderersMeshWithItsTextureCoordinates) {
    auto& water = world.CreateObject("Water");
    water.AddComponent<eng::MeshRenderer>().mesh = eng::PrimitiveType::Plane;
    // The collider gets no vertices of its own; its shape and texture coordinates have to come
    // from the renderer on the same object.
    water.AddComponent<eng::MeshCollider>().useRendererMesh = true;
    eng::RayHit hit;
    // No frame has run yet, so the cast itself has to bring the new collider into physics. At (2,
    // -3) the expected coordinates are (2 + 5) / 10 = 0.7 and (-3 + 5) / 10 = 0.2.
    ASSERT_TRUE(eng::Physics::CastRay({2.0f, 5.0f, -3.0f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // The drawn plane spans 10 m: u = (x + 5) / 10, v = (z + 5) / 10.
    EXPECT_NEAR(hit.textureCoord.x, 0.7f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, 0.2f, 1e-3f);
}

}  // namespace
