// Garbage removal: the blower's push, the watch of each piece from its subtask's start, the
// shrinking and the progress of the owning subtask, on the repository's trash props.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/content/spawn.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/desktop_haptics.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "game/core/gameplay_configuration.h"
#include "game/minigames/cleaning/blower_controller.h"
#include "game/minigames/cleaning/garbage_removal_subtask.h"
#include "game/minigames/cleaning/trash_item.h"
#include "game/register_game.h"
#include "support/bus_recorder.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

using testing_support::RunFrames;

// Each test builds its pieces through MakeSubtask, steps the world with RunFrames and then reads
// three kinds of result: the events the bus recorded, the haptic counts and the piece references.
// A reference tests false once its object is destroyed, so it must be checked before it is
// followed.
class GarbageRemovalTest : public ::testing::Test {
protected:
    // The members are already constructed when this body runs, so the world exists and the
    // content, haptics and bus recorder are in place before the game types are registered and the
    // ground is made.
    GarbageRemovalTest() {
        RegisterGameTypes();
        testing_support::MakeGround(world, 6.0f);  // the plot ends at |x|, |z| = 6
    }

    // A subtask at `origin` with `count` pieces of paper in a row along z, 1 m apart.
    GarbageRemovalSubtask& MakeSubtask(const std::string& name, glm::vec3 origin, int count,
                                       const char* prop = "props/crumpled_paper.json") {
        auto& area = world.CreateObject(name);
        area.Switch(false);  // so that the subtask is created with its list filled in
        area.transform().SetPosition(origin);
        world.CreateObject("SubtaskCamera", &area.transform()).AddComponent<eng::VirtualCamera>();
        auto& center = world.CreateObject("ToolCenter", &area.transform());
        auto& subtask = area.AddComponent<GarbageRemovalSubtask>();
        // The centre is a child of the area, so it moves with the origin given to the subtask.
        subtask.ToolCenterPositionTransform = center.transform();
        for (int i = 0; i < count; ++i) {
            auto& piece = eng::SpawnTemplate(world, prop, &area.transform());
            piece.SetName(name + "_Trash_" + std::to_string(i));
            // The positions are in world space, hence the added origin. Dividing by 2.0f keeps the
            // half: 8 pieces lie at z = -4 to 3, 3 pieces at -1.5, -0.5 and 0.5, and a single one
            // at -0.5. They start 0.2 m up and have to settle.
            piece.transform().SetPosition(origin +
                                          glm::vec3(0.0f, 0.2f, static_cast<float>(i) - count / 2.0f));
            subtask.trashItems.push_back(piece.transform());
        }
        // Switching on comes last because the subtask takes its startCount from the filled list,
        // and that count is what each piece's share is divided by.
        area.Switch(true);
        return subtask;
    }

    // Both dereferences need a living piece that carries the component, so this must not be called
    // on a piece that may have vanished.
    static TrashItem& Watch(const eng::Ref<eng::Transform>& piece) {
        return *piece->object().Find<TrashItem>();
    }
    // Moves a piece sideways by `dx` metres (the ground is wide enough).
    static void Shift(const eng::Ref<eng::Transform>& piece, float dx) {
        piece->SetPosition(piece->position() + glm::vec3(dx, 0.0f, 0.0f));
    }
    // The events come back in the order they were raised, counted from the start of the test or
    // from the last time the recording was cleared.
    std::vector<std::string> Progress() const { return bus.Only({"OnGUIProgressChanged"}); }
    // The distances in the tests are multiples of this configured value, so they follow it when
    // the configuration is tuned.
    static float Limit() { return GameplayConfiguration::instance()->maxDistanceTillItemDissapear; }

    testing_support::RepositoryContent content;
    // Declared ahead of the world, so the counting haptics are installed before a world exists and
    // this reference outlives it. Members are destroyed in reverse order, the bus recorder first.
    eng::DesktopHaptics& haptics = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    eng::World world;
    testing_support::BusRecorder bus;
};

TEST_F(GarbageRemovalTest, EachPieceGoneRaisesTheProgressByItsShareAndTheLastGivesExactlyOne) {
    auto& subtask = MakeSubtask("Garbage", {0, 0, 0}, 8);
    EXPECT_EQ(subtask.startCount, 8);
    EXPECT_FALSE(Watch(subtask.trashItems[0]).enabled()) << "the props are authored with the watch off";
    // The pieces drop the last bit to the ground here, before the start fixes the positions they
    // are measured from.
    RunFrames(world, 10);
    subtask.StartSubtask();
    RunFrames(world, 1);
    // Created after the start, so the count at the end covers the removals alone.
    testing_support::LogCapture log;
    // With 8 pieces each share is 1/8, which a float holds exactly, so the texts can be compared
    // without a tolerance.
    const std::vector<std::string> expected = {"OnGUIProgressChanged(0.125)", "OnGUIProgressChanged(0.25)",
                                               "OnGUIProgressChanged(0.375)", "OnGUIProgressChanged(0.5)",
                                               "OnGUIProgressChanged(0.625)", "OnGUIProgressChanged(0.75)",
                                               "OnGUIProgressChanged(0.875)", "OnGUIProgressChanged(1.0)"};
    for (int gone = 1; gone <= 8; ++gone) {
        // A copy of the reference, since the subtask takes the entry out of its list while the
        // piece is still being looked at.
        const eng::Ref<eng::Transform> piece = subtask.trashItems.front();
        Watch(piece).PlayDissapearAnimation();
        RunFrames(world, 30);  // longer than the shrink
        EXPECT_FALSE(piece) << "destroyed by its subtask";
        EXPECT_EQ(subtask.trashItems.size(), static_cast<std::size_t>(8 - gone));
    }
    EXPECT_EQ(Progress(), expected);
    int received = 0;
    // The comparison is with the whole text, so it has to be spelled just as it is logged; each
    // match adds 1.
    for (const auto& line : log.lines) received += line.text == "Message Recived";
    EXPECT_EQ(received, 8);
}

TEST_F(GarbageRemovalTest, AWatchedPieceVanishesFarFromItsStartOrBelowTheGroundAndNotBefore) {
    struct Case {
        const char* what;
        float shift;      // sideways, in units of the distance limit
        bool offTheEdge;  // put beyond the plot's edge instead, where it falls
        bool vanishes;
    };
    // 1.03 and 0.97 bracket the limit closely from both sides, so a small error in the measured
    // distance or in the comparison shows up.
    const Case cases[] = {
        {"just past the limit", 1.03f, false, true},
        {"beyond it", 1.2f, false, true},
        {"just short of it", 0.97f, false, false},
        {"fallen off the edge, having moved less than the limit", 0.0f, true, true},
    };
    for (const Case& c : cases) {
        // Half a metre inside the plot's edge, or in the middle of it.
        auto& subtask = MakeSubtask(std::string("Garbage_") + c.what, {c.offTheEdge ? -5.5f : 0.0f, 0, 0}, 1);
        RunFrames(world, 2);
        subtask.StartSubtask();
        RunFrames(world, 2);
        const eng::Ref<eng::Transform> piece = subtask.trashItems[0];
        // For the edge case the piece goes from x = -5.5 to -6.4, 0.4 m past the plot's end at -6,
        // and only the fall can make it vanish.
        Shift(piece, c.offTheEdge ? -0.9f : c.shift * Limit());
        // The counter runs on across the cases, so each case compares with its own earlier
        // reading.
        const int before = haptics.presetCount(eng::HapticPreset::LightImpact);
        RunFrames(world, 60);
        EXPECT_EQ(!piece, c.vanishes) << c.what;
        EXPECT_EQ(Progress().size(), c.vanishes ? 1u : 0u) << c.what;
        EXPECT_EQ(haptics.presetCount(eng::HapticPreset::LightImpact) - before, c.vanishes ? 1 : 0)
            << c.what << ": one light tap per piece, when it starts to shrink";
        // The recorder also outlives the case; a progress event left over from this one would be
        // counted in the next.
        bus.events.clear();
        // A vanished piece leaves an empty reference, which must not be followed.
        if (piece) world.Destroy(piece->object());
        world.Destroy(subtask.object());
        RunFrames(world, 1);
    }
}

TEST_F(GarbageRemovalTest, APiecePushedBeforeItsSubtaskStartsIsWatchedFromWhereItLiesThen) {
    auto& subtask = MakeSubtask("Garbage", {0, 0, 0}, 1);
    const eng::Ref<eng::Transform> piece = subtask.trashItems[0];
    RunFrames(world, 5);
    Shift(piece, Limit() * 1.2f);
    RunFrames(world, 30);
    ASSERT_TRUE(piece) << "no watch before the start";
    // A full scale shows that not even the shrinking has begun, although the piece already lies
    // 1.2 limits from where it was spawned.
    EXPECT_EQ(piece->localScale(), glm::vec3(1.0f));
    subtask.StartSubtask();
    RunFrames(world, 30);
    ASSERT_TRUE(piece) << "measured from where it lay at the start";
    EXPECT_NEAR(glm::distance(Watch(piece).startPosition, piece->position()), 0.0f, 0.05f);
    // From the start position this is 1.1 limits, but from the spawn point only 1.2 - 1.1 = 0.1.
    // The piece vanishes only if the start is what counts.
    Shift(piece, -Limit() * 1.1f);
    RunFrames(world, 30);
    EXPECT_FALSE(piece);
}

TEST_F(GarbageRemovalTest, ARemovalChangesOnlyTheProgressOfTheSubtaskThatOwnsThePiece) {
    auto& ground = MakeSubtask("Outdoor", {-3, 0, 0}, 2);
    auto& upstairs = MakeSubtask("Upstairs", {3, 0, 0}, 4);
    // Set before the start, because StartSubtask announces the floor it finds here.
    upstairs.SubtaskPlacement = SubtaskPlacement::SecoundFloor;
    RunFrames(world, 2);
    upstairs.StartSubtask();
    EXPECT_EQ(bus.Only({"OnActiveFloorChange"}),
              std::vector<std::string>{"OnActiveFloorChange(SecoundFloor)"});
    EXPECT_TRUE(Watch(upstairs.trashItems[0]).enabled());
    EXPECT_FALSE(Watch(ground.trashItems[0]).enabled());
    Watch(upstairs.trashItems[1]).PlayDissapearAnimation();
    RunFrames(world, 30);
    // The share tells the owner: one of four pieces gives 0.25, while one of the other subtask's
    // two would give 0.5.
    EXPECT_EQ(Progress(), std::vector<std::string>{"OnGUIProgressChanged(0.25)"});
    EXPECT_EQ(upstairs.trashItems.size(), 3u);
    EXPECT_EQ(ground.trashItems.size(), 2u);

    // A shrunk piece that no subtask lists stays, at scale 0.
    auto& stray = eng::SpawnTemplate(world, "props/soda_can.json");
    // No subtask starts this piece's watch, so the test enables it by hand.
    stray.Find<TrashItem>()->SetEnabled(true);
    stray.Find<TrashItem>()->PlayDissapearAnimation();
    RunFrames(world, 30);
    EXPECT_EQ(Progress().size(), 1u);
    // Looked up by name first, because the reference below would dangle if the piece had been
    // destroyed.
    ASSERT_NE(world.FindObject("soda_can"), nullptr);
    EXPECT_EQ(stray.transform().localScale(), glm::vec3(0.0f));
}

TEST_F(GarbageRemovalTest, APieceStillShrinkingWhenTheSubtaskIsDoneGoesWithoutReportingProgress) {
    // The done button can end the subtask while a piece shrinks; its report would otherwise
    // land on whichever subtask comes next.
    auto& subtask = MakeSubtask("Garbage", {0, 0, 0}, 3);
    RunFrames(world, 2);
    subtask.StartSubtask();
    RunFrames(world, 2);
    const eng::Ref<eng::Transform> shrinking = subtask.trashItems[0];
    Watch(shrinking).PlayDissapearAnimation();
    // Called in the same frame as the shrink begins, so the piece is still in the list at index 0
    // and index 1 below is its neighbour.
    subtask.SubtaskDone();
    EXPECT_FALSE(Watch(subtask.trashItems[1]).enabled()) << "the remaining pieces are no longer watched";
    RunFrames(world, 30);
    EXPECT_FALSE(shrinking);
    EXPECT_TRUE(Progress().empty());
    // The shrunk piece has left the list by now, so index 1 is the last of the two that remain.
    // Twice the limit would remove it if it were still watched.
    Shift(subtask.trashItems[1], Limit() * 2.0f);
    RunFrames(world, 30);
    EXPECT_EQ(subtask.trashItems.size(), 2u) << "an unwatched piece never vanishes";
}

// The blower: a trigger sphere of 1.4 m like the leaf blower's air, 1 m above the ground.
class BlowerTest : public GarbageRemovalTest {
protected:
    // Runs after the base constructor, so the ground and the registered types are already there.
    BlowerTest() {
        auto& air = world.CreateObject("Air");
        air.transform().SetPosition({0.0f, 1.0f, 0.0f});
        auto& sphere = air.AddComponent<eng::SphereCollider>();
        sphere.radius = 1.4f;
        sphere.trigger = true;
        air.AddComponent<BlowerController>();
    }
    // The pieces get the same size and mass, so equal forces show as equal speeds. They float at
    // the height they are given.
    eng::RigidBody& Piece(const std::string& name, glm::vec3 at, int layer) {
        auto& piece = testing_support::MakeBox(world, name, at, glm::vec3(0.2f), 0.5f);
        piece.SetLayer(layer);
        auto& body = *piece.Find<eng::RigidBody>();
        body.affectedByGravity = false;  // so that only the push moves it
        return body;
    }
};

// The pieces share the sphere's centre height of 1 m, so a push straight away from the centre has
// no vertical part. Near and far sit 0.4 m and 1.2 m out, while the outside piece at 2.5 m is
// clear of the 1.4 m radius.
TEST_F(BlowerTest, ItPushesGarbageStraightAwayWithTheSameForceAtAnyDistanceWithinItsReach) {
    eng::RigidBody& near = Piece("Near", {0.4f, 1.0f, 0.0f}, BlowerController::kGarbageLayer);
    eng::RigidBody& far = Piece("Far", {0.0f, 1.0f, -1.2f}, BlowerController::kGarbageLayer);
    eng::RigidBody& other = Piece("OtherLayer", {-0.5f, 1.0f, 0.0f}, 0);
    eng::RigidBody& outside = Piece("Outside", {0.0f, 1.0f, 2.5f}, BlowerController::kGarbageLayer);
    // Few enough frames that the far piece, which starts 0.2 m inside the radius, is pushed for as
    // long as the near one.
    RunFrames(world, 6);
    EXPECT_GT(near.velocity.x, 0.1f);
    EXPECT_NEAR(near.velocity.y, 0.0f, 1e-4f);
    EXPECT_NEAR(near.velocity.z, 0.0f, 1e-4f);
    EXPECT_LT(far.velocity.z, -0.1f);
    // Lengths are compared because the two fly in different directions, along +x and -z.
    EXPECT_NEAR(glm::length(near.velocity), glm::length(far.velocity), 1e-3f) << "no fall-off with distance";
    EXPECT_EQ(other.velocity, glm::vec3(0.0f)) << "only the garbage layer is blown";
    EXPECT_EQ(outside.velocity, glm::vec3(0.0f)) << "the reach is the collider's";
    EXPECT_EQ(world.FindObject("Air")->Find<BlowerController>()->blowerForce,
              GameplayConfiguration::instance()->blowerForce);
}

TEST_F(BlowerTest, ThePushLastsWhileThePieceIsInsideAndEndsWhenItLeavesOrTheBlowerIsOff) {
    eng::RigidBody& piece = Piece("Piece", {0.5f, 1.0f, 0.0f}, BlowerController::kGarbageLayer);
    // Drag would slow the coasting piece and hide whether the push had really ended.
    piece.drag = 0.0f;
    // Blown out of reach, it coasts at the speed it left with.
    RunFrames(world, 120);
    // At 2 m the piece, 0.1 m in half width, is well past the 1.4 m radius, so the speed read next
    // is the one it left with.
    ASSERT_GT(piece.transform().position().x, 2.0f);
    const float leftWith = piece.velocity.x;
    RunFrames(world, 30);
    EXPECT_NEAR(piece.velocity.x, leftWith, 1e-3f);

    eng::RigidBody& second = Piece("Second", {-0.5f, 1.0f, 0.0f}, BlowerController::kGarbageLayer);
    // Switched off before the new piece has lived through a frame, so its speed must be exactly
    // zero, although it floats inside the sphere.
    world.FindObject("Air")->Find<BlowerController>()->SetEnabled(false);
    RunFrames(world, 10);
    EXPECT_EQ(second.velocity, glm::vec3(0.0f));
}

// The other blower tests use a trigger; here the collider is solid, so the push has to come
// through contacts. It stands outside the fixture and therefore sets up its own content, types and
// world.
TEST(BlowerContactTest, ASolidBlowerPushesTheGarbageItTouchesOnEveryStepOfContact) {
    testing_support::RepositoryContent content;
    RegisterGameTypes();
    eng::World world;
    testing_support::MakeGround(world);
    auto& blower = testing_support::MakeBox(world, "Blower", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f);
    // A kinematic body is not moved by contacts, so the blower holds its place between the two
    // pieces.
    blower.Find<eng::RigidBody>()->kinematic = true;
    blower.AddComponent<BlowerController>();
    // Two equal pieces leaning on opposite faces; only the one on the garbage layer is blown.
    auto& garbage = testing_support::MakeBox(world, "Garbage", {0.75f, 0.25f, 0.0f}, glm::vec3(0.5f), 0.5f);
    garbage.SetLayer(BlowerController::kGarbageLayer);
    auto& other = testing_support::MakeBox(world, "Other", {-0.75f, 0.25f, 0.0f}, glm::vec3(0.5f), 0.5f);
    RunFrames(world, 30);
    EXPECT_GT(garbage.transform().position().x, 0.9f) << "blown off the face it leant on";
    EXPECT_NEAR(other.transform().position().x, -0.75f, 0.05f) << "not garbage: it stays";
}

}  // namespace
