// The editor utilities: copying physics components between rigs by name, the contact
// inspector's log line and debug line, and the handle that keeps its rotation.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/layers.h"
#include "engine/graphics/debug_lines.h"
#include "engine/physics/joint.h"
#include "game/authoring/collider_tester.h"
#include "game/authoring/copy_components_by_go_name.h"
#include "game/authoring/free_rotate_handle.h"
#include "support/log_capture.h"
#include "support/physics_scene.h"

namespace {

using testing_support::LogCapture;

// A source rig (Hips > Spine > Head) and a target rig with the same names, "Arm" twice.
class CopyComponentsTest : public ::testing::Test {
protected:
    // Only the Hips body is made kinematic and the Spine body is left as created, so a copied flag
    // can be told from a default one. The target rig starts with no components at all; whatever a
    // test finds there was put there by the copier.
    void SetUp() override {
        auto& source = world.CreateObject("SourceRig");
        auto& hips = world.CreateObject("Hips", &source.transform());
        auto& spine = world.CreateObject("Spine", &hips.transform());
        world.CreateObject("Head", &spine.transform());
        auto& hipsBody = hips.AddComponent<eng::RigidBody>();
        hipsBody.kinematic = true;
        auto& box = hips.AddComponent<eng::BoxCollider>();
        box.size = {0.4f, 0.2f, 0.3f};
        box.center = {0.0f, 0.1f, 0.0f};
        spine.AddComponent<eng::RigidBody>();
        auto& capsule = spine.AddComponent<eng::CapsuleCollider>();
        capsule.radius = 0.15f;
        capsule.height = 0.6f;
        capsule.direction = 0;
        capsule.center = {0.0f, 0.3f, 0.0f};
        auto& hinge = spine.AddComponent<eng::HingeJoint>();
        // The hinge refers to the body on the source Hips. A plain copy of this reference would
        // tie the target's Spine to the source rig, so the copy has to look up the body of the
        // same name among the target's objects.
        hinge.attachedBody = eng::Ref<eng::RigidBody>(hipsBody);
        hinge.axis = {0.0f, 0.0f, 1.0f};
        hinge.limited = true;
        hinge.limits = {-30.0f, 45.0f, 0.0f};
        // False on the source on purpose: the copied hinge is expected to have this flag true, so
        // the source's value is not carried over.
        hinge.autoAttachedAnchor = false;
        // One Arm here meets two in the target, which shows that a source object is matched with
        // each target of its name and not just the first.
        auto& arm = world.CreateObject("Arm", &spine.transform());
        arm.AddComponent<eng::BoxCollider>();

        auto& target = world.CreateObject("TargetRig");
        auto& tHips = world.CreateObject("Hips", &target.transform());
        auto& tSpine = world.CreateObject("Spine", &tHips.transform());
        world.CreateObject("Head", &tSpine.transform());
        world.CreateObject("Arm", &tSpine.transform());
        // This second Arm is switched off, so the walk over the target has to include inactive
        // objects.
        world.CreateObject("Arm", &tSpine.transform()).Switch(false);

        // The tool sits outside both rigs; its own object therefore appears in neither list of
        // transforms.
        auto& tool = world.CreateObject("Tool").AddComponent<CopyComponentsByGOName>();
        tool.fromGO = eng::Ref<eng::SceneObject>(source);
        tool.toGO = eng::Ref<eng::SceneObject>(target);
        copier = eng::Ref<CopyComponentsByGOName>(tool);
        targetRig = eng::Ref<eng::SceneObject>(target);
    }

    // The path is relative to TargetRig and the result is dereferenced unchecked, so it must name
    // an existing object. After a rename the old path no longer resolves. With two Arms under one
    // parent a path cannot tell them apart, so the test walks the children instead.
    eng::SceneObject& Target(const std::string& path) { return targetRig->transform().Find(path)->object(); }

    eng::World world;
    eng::Ref<CopyComponentsByGOName> copier;
    eng::Ref<eng::SceneObject> targetRig;
};

TEST_F(CopyComponentsTest, CopiesTheSelectedKindsToEveryObjectOfTheSameName) {
    LogCapture log;
    copier->copyBoxColl = true;
    copier->copyCapsuleColl = true;
    copier->copyRigidbody = true;
    copier->copyHingeJoint = true;
    // All four kinds go over in one run. The target has no body beforehand, so the hinge can be
    // connected only if the Hips body is already in place when the hinge looks for it.
    copier->CopyComponents();

    EXPECT_EQ(copier->allFromTr.size(), 5u);  // the root first, depth first
    EXPECT_EQ(copier->allFromTr.front()->object().name(), "SourceRig");
    // One more than the source's five (SourceRig, Hips, Spine, Head, Arm), because of the second,
    // inactive Arm.
    EXPECT_EQ(copier->allToTr.size(), 6u);

    const auto* box = Target("Hips").Find<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, glm::vec3(0.4f, 0.2f, 0.3f));
    EXPECT_EQ(box->center, glm::vec3(0.0f, 0.1f, 0.0f));
    EXPECT_TRUE(Target("Hips").Find<eng::RigidBody>()->kinematic);

    const auto* capsule = Target("Hips/Spine").Find<eng::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->radius, 0.15f);
    EXPECT_EQ(capsule->height, 0.6f);
    EXPECT_EQ(capsule->direction, 0);
    EXPECT_EQ(capsule->center, glm::vec3(0.0f, 0.3f, 0.0f));
    // The source Spine's body was never made kinematic, so false shows that each body takes the
    // value of its own source and not that of the Hips.
    EXPECT_FALSE(Target("Hips/Spine").Find<eng::RigidBody>()->kinematic);

    const auto* hinge = Target("Hips/Spine").Find<eng::HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    // A comparison of pointers: the connected body must be the one on the target's Hips, not an
    // equal one on the source.
    EXPECT_EQ(hinge->attachedBody.get(), Target("Hips").Find<eng::RigidBody>());
    EXPECT_TRUE(hinge->autoAttachedAnchor);
    EXPECT_EQ(hinge->axis, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(hinge->limited);
    EXPECT_EQ(hinge->limits.min, -30.0f);
    EXPECT_EQ(hinge->limits.max, 45.0f);

    // Both objects called Arm, the inactive one too; the head had nothing to copy.
    int arms = 0;
    // Counting the matches guards the loop: without the count, a target with no Arm would pass
    // without a single check.
    for (eng::Transform* child : Target("Hips/Spine").transform().children()) {
        if (child->object().name() != "Arm") continue;
        ++arms;
        EXPECT_EQ(child->object().FindAll<eng::BoxCollider>().size(), 1u);
    }
    EXPECT_EQ(arms, 2);
    EXPECT_TRUE(Target("Hips/Spine/Head").components().empty());
    ASSERT_FALSE(log.lines.empty());
    // The closing message has to be the last line logged, after all the copying.
    EXPECT_EQ(log.lines.back().text, "Copy done!");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);

    // A second run adds a second set: nothing is replaced.
    copier->CopyComponents();
    // Code that runs the copier repeatedly has to clear the earlier components itself, or the
    // colliders pile up: one box after the first run, two after the second.
    EXPECT_EQ(Target("Hips").FindAll<eng::BoxCollider>().size(), 2u);
    EXPECT_EQ(Target("Hips/Spine").FindAll<eng::HingeJoint>().size(), 2u);
}

// Just one flag is set here, so the test also relies on the other flags being off by default.
TEST_F(CopyComponentsTest, OnlyTheSelectedKindsAreCopied) {
    copier->copyCapsuleColl = true;
    copier->CopyComponents();
    EXPECT_NE(Target("Hips/Spine").Find<eng::CapsuleCollider>(), nullptr);
    EXPECT_EQ(Target("Hips").Find<eng::BoxCollider>(), nullptr);
    EXPECT_EQ(Target("Hips").Find<eng::RigidBody>(), nullptr);
    EXPECT_EQ(Target("Hips/Spine").Find<eng::HingeJoint>(), nullptr);
}

TEST_F(CopyComponentsTest, AHingeWhoseConnectedBodyIsMissingFromTheTargetGetsNoneAndAnError) {
    // The target's hips are renamed: the hinge finds no body of that name.
    Target("Hips").SetName("Pelvis");
    // A second Spine directly under the root gives the test an object it can hold without going
    // through the renamed Hips. Both Spines of the target receive the hinge, hence two failed
    // lookups.
    auto& tSpine = world.CreateObject("Spine", &targetRig->transform());
    LogCapture log;
    copier->copyHingeJoint = true;
    copier->CopyComponents();
    const auto* hinge = tSpine.Find<eng::HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    // The hinge adds its own body when created in the scene, and stays unconnected.
    EXPECT_FALSE(hinge->attachedBody);
    ASSERT_TRUE(log.Contains("FindByName: Rigidbody Hips not found"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);  // one for each Spine of the target

    // A name that is there but has no body: nothing, and no error.
    LogCapture quiet;
    // Head exists in the target without a body. The lookup treats this as a normal empty result
    // and keeps the error for a name that is not there.
    EXPECT_FALSE(copier->FindByName("Head"));
    EXPECT_EQ(quiet.Count(eng::LogLevel::Error), 0);

    // A source hinge held to the world looks for no body.
    world.CreateObject("Spine", &targetRig->transform());
    // Hips is still missing from the target at this point, so any lookup would log an error again.
    // A count of zero therefore shows that the lookup is skipped when the source hinge has no
    // connected body.
    for (auto* joint : copier->fromGO->FindAllInTree<eng::HingeJoint>()) joint->attachedBody.Reset();
    LogCapture world_anchored;
    copier->CopyComponents();
    EXPECT_EQ(world_anchored.Count(eng::LogLevel::Error), 0);
}

TEST(ColliderTesterTest, EachContactLogsTheOtherObjectAndDrawsAGreenLineForThreeSeconds) {
    eng::World world;
    auto& ground = testing_support::MakeGround(world);
    // The expected text asks for the name of layer 2 instead of spelling it out, so the test holds
    // whatever that layer is called.
    ground.SetLayer(2);
    auto& crate = testing_support::MakeBox(world, "Crate", {0.0f, 0.6f, 0.0f});
    crate.AddComponent<ColliderTester>();
    LogCapture log;
    testing_support::RunFrames(world, 30);

    std::vector<std::string> texts;
    for (const auto& line : log.lines) texts.push_back(line.text);
    ASSERT_GE(texts.size(), 2u);  // the contact's begin, then every step it lasts
    // Every captured line is compared, so one unrelated message during these frames would fail the
    // test.
    for (const auto& text : texts) EXPECT_EQ(text, "CollsionEnter Ground  " + eng::Layers::NameOf(2));

    const auto& lines = world.GetModule<eng::DebugLines>().lines();
    ASSERT_FALSE(lines.empty());
    const eng::DebugLine& last = lines.back();
    EXPECT_EQ(last.color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    // The debug line rises 15 units from the contact, whose height is close to the ground's
    // surface at 0.
    EXPECT_NEAR(last.end.y - last.start.y, 15.0f, 1e-4f);
    EXPECT_NEAR(last.start.y, 0.0f, 0.05f);
    EXPECT_EQ(last.duration, 3.0f);

    // The crate is lifted away: no new line, and the last ones go three seconds after.
    crate.Find<eng::RigidBody>()->kinematic = true;
    crate.transform().SetPosition({0.0f, 50.0f, 0.0f});
    testing_support::RunFrames(world, 2);
    // This counter keeps its value when lines expire, while the list shrinks. Comparing it at the
    // end proves that no line was added after the crate left.
    const std::size_t drawn = world.GetModule<eng::DebugLines>().drawnCount();
    // With the two frames above, 2.5 seconds stay below the three-second life of the last lines;
    // 0.6 more makes 3.1 and passes it.
    testing_support::RunSeconds(world, 2.5f);
    EXPECT_FALSE(world.GetModule<eng::DebugLines>().lines().empty());
    testing_support::RunSeconds(world, 0.6f);
    EXPECT_TRUE(world.GetModule<eng::DebugLines>().lines().empty());
    EXPECT_EQ(world.GetModule<eng::DebugLines>().drawnCount(), drawn);
}

TEST(FreeRotateHandleTest, KeepsTheWorldRotationItHadWhenEnabledWhateverItsParentDoes) {
    eng::World world;
    auto& parent = world.CreateObject("Rig");
    auto& handle = world.CreateObject("Handle", &parent.transform());
    handle.transform().SetEulerDegrees({0.0f, 30.0f, 0.0f});
    // The parent is not rotated yet, so the world rotation held here is the handle's own 30
    // degrees about y.
    const glm::quat held = handle.transform().rotation();
    auto& rotate = handle.AddComponent<FreeRotateHandle>();
    EXPECT_EQ(rotate.size, 2.0f);
    testing_support::RunFrames(world, 1);
    // Turning the parent by 70 degrees would carry the handle along and bring the dot product down
    // to cos(35°), about 0.82. The next frame has to undo that.
    parent.transform().SetEulerDegrees({0.0f, 0.0f, 70.0f});
    testing_support::RunFrames(world, 1);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. Above 0.9999 the two rotations differ by less than about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(handle.transform().rotation(), held)), 0.9999f);
    EXPECT_GT(std::abs(glm::dot(rotate.rot, held)), 0.9999f);

    // Enabled again later, it holds the rotation it has then.
    rotate.SetEnabled(false);
    parent.transform().SetEulerDegrees({90.0f, 0.0f, 0.0f});
    // Read while the component is off, so it includes the parent's new turn. Read after the next
    // frame instead, it could not show which rotation was captured on enabling.
    const glm::quat now = handle.transform().rotation();
    rotate.SetEnabled(true);
    // If the handle followed this 90 degree turn, the dot product would be about 0.71, far below
    // the limit.
    parent.transform().SetEulerDegrees({0.0f, 0.0f, 0.0f});
    testing_support::RunFrames(world, 1);
    EXPECT_GT(std::abs(glm::dot(handle.transform().rotation(), now)), 0.9999f);
}

}  // namespace
