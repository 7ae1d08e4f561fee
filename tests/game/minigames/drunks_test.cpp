// The drunks on real scenes with physics: a subtask of the repository's drunk rigs on a lawn
// tagged "Ground", a main camera over it and the finger's spring holder. Counting the hips'
// travel, the hits and their rules, waking and walking away, the progress, the finger's grip.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/spawn.h"
#include "engine/physics/joint.h"
#include "engine/physics/layer_set.h"
#include "engine/platform/application.h"
#include "engine/platform/desktop_haptics.h"
#include "engine/platform/haptics.h"
#include "engine/platform/number_text.h"
#include "engine/scene/look_rotation.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/encryptor.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/player_progress_helper.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"
#include "game/minigames/cleaning/garbage_removal_controller.h"
#include "game/minigames/cleaning/pool_cleaning_controller.h"
#include "game/minigames/removal/car_removal_controller.h"
#include "game/minigames/removal/drunk.h"
#include "game/minigames/removal/drunk_animation_events.h"
#include "game/minigames/removal/drunk_collision.h"
#include "game/minigames/removal/drunks_controller.h"
#include "game/minigames/removal/drunks_drag_and_drop.h"
#include "game/minigames/removal/drunks_subtask.h"
#include "game/minigames/removal/hot_item_controller.h"
#include "game/minigames/removal/rag_doll_controller.h"
#include "game/minigames/removal/snooze_letters.h"
#include "game/register_game.h"
#include "game/ui/gui_debugger.h"
#include "support/bus_recorder.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

using testing_support::RunFrames;
using testing_support::RunSeconds;

// Each test gets a fresh world with ground, camera and level manager, then calls MakePlot, usually
// runs some frames so the bodies settle, and calls StartSubtask to open counting and input. What
// the drunks do is read back from their fields and from the log, bus and haptics members, which
// collect while the frames run.
class DrunksTest : public ::testing::Test {
protected:
    // The level manager has to exist before MakePlot, which hands it the current plot. The camera
    // stands 8 m up and 6 m back, pitched 50 degrees, so its centre line meets the lawn at about z
    // = 0.7 (8 / tan 50° is 6.7), close to the row of drunks that MakePlot centres on the origin.
    DrunksTest() {
        RegisterGameTypes();
        testing_support::MakeGround(world, 12.0f).SetTag("Ground");
        auto& camera = world.CreateObject("MainCamera");
        camera.SetTag(eng::Camera::kMainCameraTag);
        camera.transform().SetPosition({0.0f, 8.0f, -6.0f});
        camera.transform().SetEulerDegrees({50.0f, 0.0f, 0.0f});
        camera.AddComponent<eng::Camera>();
        world.CreateObject("LevelManager").AddComponent<LevelManager>();
    }
    // Tests overwrite these two values through the shared instance, so they are put back here
    // rather than at the end of a test: the destructor also runs when an ASSERT leaves the test
    // early. Without it a wake-up distance of 100 or a zero hit offset could carry over. A test
    // that changes another setting has to restore it here as well.
    ~DrunksTest() override {
        auto config = GameplayConfiguration::instance();
        config->wakeupMoveDistance = 10.0f;
        config->ragdollHitTimeOffset = 1.0f;
    }

    // A plot with one drunks subtask of `count` drunks lying 2 m apart along z, made current.
    DrunksSubtask& MakePlot(int count) {
        // The plot stays switched off while its parts are wired together, so that nothing under it
        // goes live before the references it needs are set. Switch(true) comes after the last of
        // them, and a new component belongs before that line.
        auto& plot = world.CreateObject("Plot");
        plot.Switch(false);
        auto& area = world.CreateObject("Drunks_0", &plot.transform());
        world.CreateObject("SubtaskCamera", &area.transform()).AddComponent<eng::VirtualCamera>();
        auto& center = world.CreateObject("ToolCenter", &area.transform());
        auto& exit = world.CreateObject("WalkDestination", &area.transform());
        exit.transform().SetPosition({0.0f, 0.0f, -6.0f});
        auto& holder = world.CreateObject("SpringHolder", &area.transform());
        // Being kinematic and free of gravity, the holder moves only when it is placed. The spring
        // therefore draws the held bone to the finger and cannot drag the finger's end down to the
        // bone.
        auto& holderBody = holder.AddComponent<eng::RigidBody>();
        holderBody.kinematic = true;
        holderBody.affectedByGravity = false;
        auto& spring = holder.AddComponent<eng::SpringJoint>();
        spring.spring = 350.0f;
        spring.damper = 30.0f;
        spring.autoAttachedAnchor = false;
        auto& dragging = area.AddComponent<DrunksDragAndDrop>();
        dragging.LayerMask = eng::LayerSet::Named("Default");
        dragging.DrunkRagdollLayerMask = eng::LayerSet::Named("Default", "Ragdoll");
        // The finger test reads this offset back: on a touch it expects the holder at the chest's
        // position plus this vector, half a metre above it.
        dragging.itemPositionGroundOffset = {0.0f, 0.5f, 0.0f};
        dragging.springHolderRB = holderBody;
        dragging.springJoint = spring;
        auto& subtask = area.AddComponent<DrunksSubtask>();
        subtask.ToolCenterPositionTransform = center.transform();
        subtask.walkDestinationTR = exit.transform();
        // The row is centred on z = 0 whatever the count: one drunk lies at 0, two at -1 and 1,
        // three at -2, 0 and 2. Tests that throw one drunk at a wall or at its neighbour depend on
        // these places.
        for (int i = 0; i < count; ++i) {
            auto& drunk = eng::SpawnTemplate(world, "props/drunk.json", &area.transform());
            drunk.SetName("Drunk_" + std::to_string(i));
            drunk.transform().SetPosition({0.0f, 0.0f, 2.0f * static_cast<float>(i) - (count - 1)});
        }
        // DrunksController is the one controller given a subtask here, which is why
        // GetAllSubtasks().at(0) can stand for the drunks' subtask below and again in the finger
        // test.
        auto& controllers = world.CreateObject("Minigames", &plot.transform());
        controllers.AddComponent<PoolCleaningController>();
        controllers.AddComponent<CarRemovalController>();
        controllers.AddComponent<GarbageRemovalController>();
        controllers.AddComponent<DrunksController>().subtasks = {eng::Ref<eng::SceneObject>(area)};
        controllers.AddComponent<HotItemController>();
        plot_ = &plot.AddComponent<BuildingPlot>();
        plot.Switch(true);
        plot_->currentSubtask = plot_->GetAllSubtasks().at(0);
        LevelManager::instance()->currentBuildingPlot = eng::Ref<BuildingPlot>(*plot_);
        return subtask;
    }
    static Drunk& DrunkOf(DrunksSubtask& s, int i) { return *s.allDrunks.at(static_cast<std::size_t>(i)); }
    static RagDollController& RagdollOf(Drunk& d) { return *d.object().Find<RagDollController>(); }
    // Searches the ragdoll's rigid bodies by object name, so a bone without a body of its own
    // cannot be found. It throws rather than returning null, so a bone renamed in the template
    // fails the test with its name in the message.
    static eng::Transform& Bone(Drunk& d, const std::string& name) {
        for (const auto& body : RagdollOf(d).allRigidbodies) {
            if (body->object().name() == name) return body->transform();
        }
        throw std::runtime_error("no bone " + name);
    }
    // A drunk held still by the test: its bodies kinematic, so only the test moves its hips.
    static void HoldStill(Drunk& d) { RagdollOf(d).TurnToRagDoll(false, false); }

    // The pointer pressed, moved or lifted over a world point, applied in the next frame.
    void Pointer(eng::Input::PointerEvent kind, const glm::vec3& worldPoint) {
        // The world point goes through the main camera to screen coordinates, so a touch takes the
        // same path as a real one, picking included. Each call also advances the world by one
        // frame, so bodies may move between two calls and a point worked out earlier can go stale.
        const glm::vec3 screen = eng::Camera::main(world)->ProjectToScreen(worldPoint);
        world.input().QueuePointer(kind, {screen.x, screen.y});
        RunFrames(world, 1);
    }
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // starts-with test and the numbers after the prefix do not matter. The total covers everything
    // since the log was last cleared.
    int Bonks() const {
        int n = 0;
        for (const auto& line : log.lines) n += line.text.rfind("collsion BONK  ", 0) == 0 ? 1 : 0;
        return n;
    }
    // Looks at scene roots only, so an effect parented to a bone would be missed. It counts the
    // effects still present, not those ever spawned.
    int HitEffects() const {
        int n = 0;
        for (eng::SceneObject* root : world.RootObjects()) n += root->name() == "ragdoll_hit" ? 1 : 0;
        return n;
    }
    std::vector<std::string> Progress() const { return bus.Only({"OnGUIProgressChanged"}); }

    // Members are built from top to bottom and destroyed in reverse, so the content is in place
    // before the world exists and is still there while the world is torn down. The haptics object
    // is handed over to Haptics::Use; the fixture keeps just a reference for reading its counts.
    testing_support::RepositoryContent content;
    eng::DesktopHaptics& haptics = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    eng::World world;
    testing_support::BusRecorder bus;
    testing_support::LogCapture log;
    // Borrowed from the world and set by MakePlot. Once a test destroys the plot this pointer must
    // not be used until MakePlot has run again.
    BuildingPlot* plot_ = nullptr;
};

// Lying as a ragdoll and being counted are separate states: the bodies are loose and the animator
// is off from the beginning, while isEnable, the snooze effect and the finger's input wait for
// StartSubtask.
TEST_F(DrunksTest, TheDrunksLieAsRagdollsFromTheFirstFrameAndCountOnlyOnceTheSubtaskStarts) {
    DrunksSubtask& subtask = MakePlot(2);
    ASSERT_EQ(subtask.allDrunks.size(), 2u);
    ASSERT_EQ(subtask.allRagDolls.size(), 2u);
    ASSERT_TRUE(subtask.drunksDragAndDrop);
    // About a second for the bodies to drop and settle; the checks on bone height and speed below
    // would be meaningless while they are still falling.
    RunFrames(world, 60);
    for (const auto& ragdoll : subtask.allRagDolls) {
        EXPECT_TRUE(ragdoll->isRagdoll);
        EXPECT_FALSE(ragdoll->animator()->enabled());
        for (const auto& body : ragdoll->allRigidbodies) EXPECT_FALSE(body->kinematic);
    }
    Drunk& drunk = DrunkOf(subtask, 0);
    EXPECT_EQ(drunk.ds.get(), &subtask);
    EXPECT_FALSE(drunk.isEnable);
    EXPECT_FALSE(drunk.SnoozeVFX->emitter.enabled);
    EXPECT_FALSE(subtask.drunksDragAndDrop->IsInputEnabled);
    // Lying still on the lawn, every bone above it.
    for (const auto& body : RagdollOf(drunk).allRigidbodies) {
        EXPECT_GT(body->position().y, 0.0f) << body->object().name();
        EXPECT_LT(glm::length(body->velocity), 0.2f) << body->object().name();
    }

    subtask.StartSubtask();
    ASSERT_EQ(bus.Only({"ChangeCamera"}).size(), 1u);
    // Matches the start of the message up to the camera's name, leaving whatever follows the comma
    // unchecked.
    EXPECT_EQ(bus.Only({"ChangeCamera"})[0].rfind("ChangeCamera(SubtaskCamera, ", 0), 0u);
    EXPECT_TRUE(drunk.isEnable);
    EXPECT_TRUE(drunk.SnoozeVFX->emitter.enabled);
    EXPECT_FALSE(drunk.BoozeVFX->emitter.enabled);
    EXPECT_TRUE(subtask.drunksDragAndDrop->IsInputEnabled);
    // The start position is the hips' place at the moment the subtask starts, not where the drunk
    // was spawned, so the travel during the sixty settling frames is not counted.
    EXPECT_EQ(drunk.startHipsPosition, drunk.HipsTR->position());
    EXPECT_EQ(drunk.hipsMoveDistance, 0.0f);
}

// Travel is measured from the last counted position, not from the previous frame. At 0.18 the hips
// are 0.06 past the last counted 0.12, so nothing changes; at 0.24 they are 0.12 past it, so the
// count becomes 0.24. If the reference moved every frame, a slow drag of 0.06 a frame would never
// count at all.
TEST_F(DrunksTest, HipsTravelIsCountedInStepsOfAtLeastTheEpsilonAndSmallMovesAddUp) {
    DrunksSubtask& subtask = MakePlot(1);
    RunFrames(world, 2);
    Drunk& drunk = DrunkOf(subtask, 0);
    // The bodies are frozen before the subtask starts, so gravity cannot add to the offsets in the
    // table or shift the start position.
    HoldStill(drunk);
    subtask.StartSubtask();
    const glm::vec3 start = drunk.HipsTR->position();
    // The table depends on this value: one step of 0.06 must fall below it and two together above
    // it. If the template's epsilon changes, this stops the test before the steps give misleading
    // failures.
    ASSERT_FLOAT_EQ(drunk.movementEpsilon, 0.1f);
    struct Step {
        float x;        // the hips' offset from the start this frame
        float counted;  // hipsMoveDistance after it
        float lastX;    // lastHipsPosition's offset
    };
    // 0.06 a frame in a straight line: nothing the first frame, both together the second.
    const Step steps[] = {{0.06f, 0.0f, 0.0f},
                          {0.12f, 0.12f, 0.12f},
                          {0.18f, 0.12f, 0.12f},
                          {0.24f, 0.24f, 0.24f},
                          {0.54f, 0.54f, 0.54f}};
    for (const Step& s : steps) {
        drunk.HipsTR->SetPosition(start + glm::vec3(s.x, 0.0f, 0.0f));
        RunFrames(world, 1);
        EXPECT_NEAR(drunk.hipsMoveDistance, s.counted, 1e-5f) << "at " << s.x;
        EXPECT_NEAR(drunk.lastHipsPosition.x - start.x, s.lastX, 1e-5f) << "at " << s.x;
    }
    // The last measured step on its own, 0.54 - 0.24, as opposed to the running total.
    EXPECT_NEAR(drunk.tmpDist, 0.3f, 1e-5f);
}

// The wake-up threshold is inclusive. With the distance at 3, a count of 3.0 wakes the drunk and
// 2.9999 does not; both drunks are held still so that the checking frame adds no travel of its
// own.
TEST_F(DrunksTest, ADrunkWakesOnceItsCountReachesTheWakeUpDistanceExactly) {
    struct Case {
        float counted;
        bool wakes;
    };
    GameplayConfiguration::instance()->wakeupMoveDistance = 3.0f;
    DrunksSubtask& subtask = MakePlot(2);
    RunFrames(world, 2);
    subtask.StartSubtask();
    const Case cases[] = {{3.0f, true}, {2.9999f, false}};
    for (int i = 0; i < 2; ++i) {
        Drunk& drunk = DrunkOf(subtask, i);
        HoldStill(drunk);
        drunk.hipsMoveDistance = cases[i].counted;
    }
    // Compared as a difference, since the counter keeps running. One more success tap for two
    // drunks shows that it comes from the one that woke.
    const int successes = haptics.presetCount(eng::HapticPreset::Success);
    RunFrames(world, 1);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(!DrunkOf(subtask, i).isEnable, cases[i].wakes) << cases[i].counted;
    EXPECT_EQ(haptics.presetCount(eng::HapticPreset::Success) - successes, 1);
}

// A sleeper flung out of the picture (another one dragged into it at a low frame rate threw it
// 4 m) can never be reached by a finger again: it wakes there and then, and one still in the
// picture sleeps on, whatever their counts.
TEST_F(DrunksTest, ADrunkKnockedOutOfThePictureWakesAndOneInItSleepsOn) {
    DrunksSubtask& subtask = MakePlot(2);
    RunFrames(world, 2);
    subtask.StartSubtask();
    Drunk& flung = DrunkOf(subtask, 0);
    Drunk& lying = DrunkOf(subtask, 1);
    HoldStill(flung);
    HoldStill(lying);
    // A jump of 12 m is also counted as travel and would pass the usual distance of 10 by itself.
    // Raising it to 100 leaves being out of the picture as the only reason to wake, which the
    // count check below confirms.
    GameplayConfiguration::instance()->wakeupMoveDistance = 100.0f;  // the throw alone wakes nobody
    // Makes sure the drunk starts inside the view; otherwise it could have woken before the throw
    // and the test would prove nothing.
    ASSERT_TRUE(eng::Camera::main(world)->Shows(flung.HipsTR->position()));
    flung.HipsTR->SetPosition(flung.HipsTR->position() + glm::vec3(12.0f, 0.0f, 0.0f));
    RunFrames(world, 1);
    EXPECT_FALSE(flung.isEnable) << "the flung drunk woke";
    EXPECT_LT(flung.hipsMoveDistance, GameplayConfiguration::instance()->wakeupMoveDistance);
    EXPECT_TRUE(lying.isEnable) << "the one in the picture sleeps on";
    EXPECT_TRUE(log.Contains("Drunk_0: knocked out of sight, wakes up"));
}

// A refused hit does not restart the cool-down. The hit at 0.5 s is dropped and the next comes
// 0.55 s later, 1.05 s after the counted one, so it passes the one-second offset although the
// refused hit is only 0.55 s old. One frame after that the cool-down holds again.
TEST_F(DrunksTest, HitsCountOncePerFrameAndPerCoolDownWithTheEffectAndTheBonus) {
    DrunksSubtask& subtask = MakePlot(1);
    RunFrames(world, 2);
    Drunk& drunk = DrunkOf(subtask, 0);
    HoldStill(drunk);
    subtask.StartSubtask();
    RunFrames(world, 1);
    const float bonus = GameplayConfiguration::instance()->ragdollHitDistanceBonus;
    struct Case {
        const char* what;
        float after;  // seconds after the last counted hit
        bool counted;
    };
    const Case cases[] = {{"the first hit", 0.0f, true},
                          {"a second one in the same frame", 0.0f, false},
                          {"half a second later", 0.5f, false},
                          {"a second after the first", 0.55f, true},
                          {"a frame after that", 1.0f / 60.0f, false}};
    int expected = 0;
    float firstTime = -1.0f;
    int firstFrame = -1;
    for (const Case& c : cases) {
        // For the first two cases the wait is zero, so no frame runs and the second hit lands in
        // the same frame as the first.
        RunSeconds(world, c.after);
        const float before = drunk.hipsMoveDistance;
        drunk.DrunkOnCollision({1.0f, 0.3f, 0.0f});
        // The first hit's time and frame are kept because the second counted hit overwrites the
        // fields, and the last log line has to show them as the previous hit.
        if (firstFrame < 0) {
            firstTime = drunk.lastHitTime;
            firstFrame = drunk.lastHitFrame;
            EXPECT_EQ(firstFrame, static_cast<int>(world.clock().frameNumber()));
        }
        expected += c.counted ? 1 : 0;
        // The log line, the effect and the distance bonus must come together or not at all: a
        // refused hit that still spawned an effect or added distance would fail here.
        EXPECT_EQ(Bonks(), expected) << c.what;
        EXPECT_EQ(HitEffects(), expected) << c.what;
        EXPECT_FLOAT_EQ(drunk.hipsMoveDistance - before, c.counted ? bonus : 0.0f) << c.what;
    }
    // The line as the game writes it, and the effect a little above the point.
    EXPECT_EQ(log.lines.front().text, "collsion BONK  0 <  " + eng::NumberText(firstTime + 1.0f) +
                                          "   0 <= " + std::to_string(firstFrame));
    // The left-hand numbers are those of the previous counted hit and the right-hand ones belong
    // to the new hit, which is why the very first line shows 0 for both the time and the frame on
    // the left.
    EXPECT_EQ(log.lines.back().text, "collsion BONK  " + eng::NumberText(firstTime) + " <  " +
                                         eng::NumberText(drunk.lastHitTime + 1.0f) + "   " +
                                         std::to_string(firstFrame) +
                                         " <= " + std::to_string(drunk.lastHitFrame));
    eng::SceneObject* effect = world.FindObject("ragdoll_hit");
    ASSERT_NE(effect, nullptr);
    // The effect sits 0.2 above the contact: the point was at y = 0.3. Both counted hits used the
    // same point, so it does not matter which of the two effects the search returns.
    EXPECT_EQ(effect->transform().position(), glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(effect->transform().parent(), nullptr) << "at the scene root";

    // Two seconds take the drunk well past the cool-down, so if the next hit is refused, only the
    // closed subtask can be the cause.
    subtask.SubtaskDone();
    RunSeconds(world, 2.0f);
    drunk.DrunkOnCollision({1.0f, 0.3f, 0.0f});
    EXPECT_EQ(Bonks(), expected) << "no hits once counting is off";
}

TEST_F(DrunksTest, BumpsAgainstTheSceneryCountButBumpsAgainstBonesOrTheGroundDoNot) {
    // A drunk thrown sideways, against a wall or along the lawn into another drunk.
    struct Case {
        const char* what;
        bool wall;
        bool counted;
    };
    // With no cool-down left, the limit of one hit a frame is the only thing holding the count
    // down, and that is what the frame loop checks.
    GameplayConfiguration::instance()->ragdollHitTimeOffset = 0.0f;  // every frame's hit counts
    for (const Case& c : {Case{"a wall", true, true}, Case{"the ground and another drunk", false, false}}) {
        DrunksSubtask& subtask = MakePlot(2);
        RunFrames(world, 30);
        if (c.wall) testing_support::MakeBox(world, "Wall", {2.0f, 0.5f, -1.0f}, {0.4f, 1.0f, 3.0f}, 0.0f);
        subtask.StartSubtask();
        // Per frame, the bones of the thrown drunk that begin touching the wall or the other drunk.
        std::map<std::int64_t, int> touches;
        Drunk& thrown = DrunkOf(subtask, 0);
        for (const auto& body : RagdollOf(thrown).allRigidbodies) {
            // Drunk 0 lies at z = -1. Thrown along x it meets the wall at x = 2; thrown along z it
            // slides over the lawn towards drunk 1 at z = 1.
            body->velocity = c.wall ? glm::vec3(6.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 6.0f);
            // One recorder per bone, because the test needs to know how many separate bones
            // touched something in a frame, which the single log line of a hit does not tell.
            body->object().AddComponent<testing_support::MessageRecorder>();
        }
        std::map<std::int64_t, int> bonksByFrame;
        int bonks = Bonks();
        int maxTouchesInAFrame = 0;
        for (int f = 0; f < 60; ++f) {
            std::vector<int> before;
            for (const auto& body : RagdollOf(thrown).allRigidbodies)
                before.push_back(body->object().Find<testing_support::MessageRecorder>()->collisionEnter);
            RunFrames(world, 1);
            int began = 0;
            for (std::size_t i = 0; i < before.size(); ++i) {
                const auto& recorder =
                    *RagdollOf(thrown).allRigidbodies[i]->object().Find<testing_support::MessageRecorder>();
                // A bone counts when its enter counter rose during this frame and its latest
                // contact was not the ground. Only the latest contact is kept, so a bone that met
                // the wall and then the lawn in one frame is left out; the number may be too low
                // but not too high.
                if (recorder.collisionEnter > before[i] && recorder.lastEnter.object &&
                    !recorder.lastEnter.object->HasTag("Ground"))
                    ++began;
            }
            maxTouchesInAFrame = std::max(maxTouchesInAFrame, began);
            const int now = Bonks();
            // Compares with the total after the previous frame, so two hits in one frame are
            // caught wherever in the sixty frames they happen.
            EXPECT_LE(now - bonks, 1) << c.what << ": at most one hit a frame";
            bonks = now;
        }
        if (c.wall) {
            EXPECT_GE(Bonks(), 1) << c.what;
            // Without two bones meeting the wall in the same frame, the limit of one hit a frame
            // would have passed untested.
            EXPECT_GE(maxTouchesInAFrame, 2) << c.what << ": several bones met the wall in one frame";
        } else {
            EXPECT_EQ(Bonks(), 0) << c.what;
            // Shows that zero hits means the contacts were refused, not that the thrown drunk
            // stopped short and touched nothing.
            EXPECT_GE(maxTouchesInAFrame, 1) << c.what << ": it did reach the other drunk";
        }
        // Both cases share one world. The log is emptied so that Bonks() starts from zero, and the
        // plot and wall are removed, with a frame for that to take effect, before the next
        // MakePlot creates objects under the same names.
        log.lines.clear();
        world.Destroy(*world.FindObject("Plot"));
        if (eng::SceneObject* wall = world.FindObject("Wall")) world.Destroy(*wall);
        RunFrames(world, 1);
    }
}

TEST_F(DrunksTest, WakingLetsGoStandsTheDrunkUpAndItCountsAsDoneTwoRealSecondsLater) {
    DrunksSubtask& subtask = MakePlot(3);
    RunFrames(world, 30);
    subtask.StartSubtask();
    Drunk& drunk = DrunkOf(subtask, 0);
    RagDollController& ragdoll = RagdollOf(drunk);
    // The finger holds another drunk's chest when this one wakes.
    Pointer(eng::Input::PointerEvent::Down, Bone(DrunkOf(subtask, 1), "Spine").PointToWorld({0, 0.25f, 0}));
    // Without a bone in hand before the wake-up, the checks below that the finger let go would
    // pass for nothing.
    ASSERT_TRUE(subtask.drunksDragAndDrop->currentDragRigidbody);
    const glm::vec3 hips = drunk.HipsTR->position();
    // At a quarter speed, two seconds of game time would take eight real ones. Being done after
    // 1.9 + 0.15 real seconds therefore shows that the delay ignores the time scale.
    world.clock().SetTimeScale(0.25f);  // slow motion: the delay still takes two real seconds
    drunk.hipsMoveDistance = GameplayConfiguration::instance()->wakeupMoveDistance;
    RunFrames(world, 1);
    EXPECT_FALSE(subtask.drunksDragAndDrop->currentDragRigidbody) << "the finger let go";
    EXPECT_FALSE(subtask.drunksDragAndDrop->springJoint->attachedBody);
    EXPECT_FALSE(drunk.isEnable);
    EXPECT_FALSE(ragdoll.isRagdoll);
    for (const auto& body : ragdoll.allRigidbodies) EXPECT_TRUE(body->kinematic);
    EXPECT_EQ(drunk.object().layer(), 0);
    EXPECT_EQ(drunk.HipsTR->object().layer(), 0);
    // A ragdoll's hips wander away from its root while it lies or is dragged, so on waking the
    // root is set down below them at ground height. The hips were read one frame earlier, hence
    // the 0.02 of leeway.
    EXPECT_NEAR(drunk.transform().position().x, hips.x, 0.02f) << "the root under the hips";
    EXPECT_EQ(drunk.transform().position().y, 0.0f);
    EXPECT_TRUE(drunk.BoozeVFX->emitter.enabled);
    EXPECT_FALSE(drunk.SnoozeVFX->emitter.enabled);
    EXPECT_TRUE(ragdoll.standUpRoutine());

    RunSeconds(world, 1.9f);
    EXPECT_FALSE(drunk.isDone);
    // Progress is reported when a drunk is done, not when it wakes, so nothing may have been sent
    // during the delay.
    EXPECT_TRUE(Progress().empty());
    RunSeconds(world, 0.15f);
    EXPECT_TRUE(drunk.isDone);
    world.clock().SetTimeScale(1.0f);
    // One of three done, then all three.
    for (int i = 1; i < 3; ++i) DrunkOf(subtask, i).hipsMoveDistance = 100.0f;
    RunSeconds(world, 2.2f);
    // The share of finished drunks out of three, one message for each. The last two wake in the
    // same frame and still report separately, so 0.6666667 appears before 1.0.
    const std::vector<std::string> expected = {
        "OnGUIProgressChanged(0.33333334)", "OnGUIProgressChanged(0.6666667)", "OnGUIProgressChanged(1.0)"};
    EXPECT_EQ(Progress(), expected);
}

// The waits follow one drunk's timeline after waking: standing in Idle at 1.2 s, set to walk by
// the end of the idle clip at 4.5 s, in the Walk state and facing the exit at 5.6 s, and gone by
// 8.6 s. A change to the length of the blend or the idle clip in the template shifts these
// figures.
TEST_F(DrunksTest, AfterItsIdleAWokenDrunkTurnsToTheExitWalksThereAndIsDeactivated) {
    DrunksSubtask& subtask = MakePlot(2);  // one stays asleep: the subtask goes on
    RunFrames(world, 30);
    subtask.StartSubtask();
    Drunk& drunk = DrunkOf(subtask, 0);
    drunk.hipsMoveDistance = 100.0f;
    RunSeconds(world, 1.2f);  // the stand-up blend
    eng::Animator* animator = RagdollOf(drunk).animator();
    ASSERT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(drunk.isWalking);
    RunSeconds(world, 3.3f);  // the idle clip ends with its event
    EXPECT_TRUE(drunk.isWalking);
    RunSeconds(world, 1.1f);
    EXPECT_TRUE(animator->IsInState("Walk"));
    const glm::vec3 exit = subtask.walkDestinationTR->position();
    const glm::vec3 forward = drunk.transform().forward();
    const glm::vec3 toExit = glm::normalize(exit - drunk.transform().position());
    EXPECT_GT(glm::dot(forward, toExit), 0.99f) << "facing the exit";
    RunSeconds(world, 3.0f);
    EXPECT_FALSE(drunk.object().isActive());
    // It is switched off on coming within half a metre, so it need not stand exactly on the exit.
    // The transform keeps its last place and can still be read once the object is inactive.
    EXPECT_LE(glm::distance(drunk.transform().position(), exit), 0.5f);
}

// Only the height is corrected: the shin put at y = -0.3 returns to 0.15 with x and z unchanged.
// The kinematic bodies ensure that neither gravity nor the joints move it in that frame.
TEST_F(DrunksTest, ABoneSunkBelowTheGroundComesBackAboveItTheNextFrame) {
    DrunksSubtask& subtask = MakePlot(1);
    RunFrames(world, 2);
    Drunk& drunk = DrunkOf(subtask, 0);
    HoldStill(drunk);
    eng::Transform& shin = Bone(drunk, "LowerLeg_L");
    ASSERT_NE(shin.object().Find<DrunkCollision>(), nullptr);
    shin.SetPosition({1.2f, -0.3f, -0.7f});
    RunFrames(world, 1);
    EXPECT_NEAR(glm::distance(shin.position(), glm::vec3(1.2f, 0.15f, -0.7f)), 0.0f, 1e-5f);
}

TEST_F(DrunksTest, TheFingerPullsATouchedBoneThroughTheSpringOnlyWhileADrunksSubtaskIsCurrent) {
    DrunksSubtask& subtask = MakePlot(1);
    RunFrames(world, 30);
    subtask.StartSubtask();
    Drunk& drunk = DrunkOf(subtask, 0);
    DrunksDragAndDrop& dragging = *subtask.drunksDragAndDrop;
    eng::Transform& chest = Bone(drunk, "Spine");
    const glm::vec3 onChest = chest.PointToWorld({0.0f, 0.25f, 0.0f});

    // Another kind of subtask current: the touch does nothing, input enabled or not.
    plot_->currentSubtask = eng::MakeShared<SubtaskIdentifier>(MinigameTaskType::GarbageRemoval, 0,
                                                               eng::Ref<eng::Transform>(subtask.transform()));
    // Taken before the touches that must be ignored, so the single tap expected later also shows
    // that those gave none.
    const int taps = haptics.presetCount(eng::HapticPreset::LightImpact);
    Pointer(eng::Input::PointerEvent::Down, onChest);
    EXPECT_FALSE(dragging.currentDragRigidbody);
    EXPECT_FALSE(dragging.springJoint->attachedBody);
    // Each press is followed by a lift, even when nothing was grabbed, so that the next press
    // starts a new gesture.
    Pointer(eng::Input::PointerEvent::Up, onChest);

    // A touch on the lawn beside the drunk grabs nothing and leaves the holder where it was.
    plot_->currentSubtask = plot_->GetAllSubtasks().at(0);
    // Compared exactly later on: a touch that misses must not move the holder at all, not even a
    // little.
    const glm::vec3 holder = dragging.springHolderRB->position();
    Pointer(eng::Input::PointerEvent::Down, {3.0f, 0.0f, 3.0f});
    EXPECT_FALSE(dragging.currentDragRigidbody);
    EXPECT_EQ(dragging.springHolderRB->position(), holder);
    Pointer(eng::Input::PointerEvent::Up, {3.0f, 0.0f, 3.0f});

    // On the chest: the spine's body hangs on the spring, with a light tap, and follows the finger.
    Pointer(eng::Input::PointerEvent::Down, onChest);
    ASSERT_TRUE(dragging.currentDragRigidbody);
    EXPECT_EQ(&dragging.currentDragRigidbody->object(), &chest.object());
    EXPECT_EQ(dragging.springJoint->attachedBody.get(), dragging.currentDragRigidbody.get());
    EXPECT_EQ(haptics.presetCount(eng::HapticPreset::LightImpact) - taps, 1);
    // The holder is placed in the same frame in which physics already moves the chest, so the two
    // may differ by a few centimetres.
    EXPECT_NEAR(glm::distance(dragging.springHolderRB->position(),
                              chest.position() + dragging.itemPositionGroundOffset),
                0.0f, 0.05f);
    const glm::vec3 from = chest.position();
    // Draws the finger 2 m along x in sixty small steps, one a frame. It is aimed at points on the
    // lawn, and the holder has to turn them into a height of its own.
    for (int f = 1; f <= 60; ++f) {
        Pointer(eng::Input::PointerEvent::Move,
                {from.x + 2.0f * static_cast<float>(f) / 60.0f, 0.0f, from.z});
    }
    RunFrames(world, 30);
    // The spring trails behind the finger, so after the extra thirty frames the chest is asked to
    // have covered 1.5 of the 2 m, not all of them.
    EXPECT_GT(chest.position().x - from.x, 1.5f) << "the chest came along";
    EXPECT_GT(drunk.hipsMoveDistance, 1.0f) << "and the hips with it";
    Pointer(eng::Input::PointerEvent::Up, chest.position());
    EXPECT_FALSE(dragging.currentDragRigidbody);
    EXPECT_FALSE(dragging.springJoint->attachedBody);

    // The subtask ending (the done button) while a bone is held lets go of it.
    Pointer(eng::Input::PointerEvent::Down, chest.PointToWorld({0.0f, 0.25f, 0.0f}));
    ASSERT_TRUE(dragging.currentDragRigidbody);
    // The pointer is still down and no frame runs before the checks, so ending the subtask has to
    // release the bone at once instead of waiting for a lift or an update.
    subtask.SubtaskDone();
    EXPECT_FALSE(dragging.IsInputEnabled);
    EXPECT_FALSE(dragging.springJoint->attachedBody);
}

// A woken drunk keeps its bones' tag while it stands up and walks off: a finger put down on one
// takes hold of nothing (it stood over the sleeper the finger went for, and the hand held its
// animated head instead, for as long as the finger stayed down); on a sleeper it takes hold.
TEST_F(DrunksTest, TheFingerTakesHoldOfASleeperButNotOfAWokenDrunk) {
    DrunksSubtask& subtask = MakePlot(2);
    RunFrames(world, 30);
    subtask.StartSubtask();
    DrunksDragAndDrop& dragging = *subtask.drunksDragAndDrop;
    Drunk& woken = DrunkOf(subtask, 0);
    Drunk& sleeper = DrunkOf(subtask, 1);
    HoldStill(woken);
    // Only the flag is changed, in place of a real wake-up, which would stand the drunk up. Both
    // chests stay within reach of the same kind of touch, and isEnable is what sets the two apart.
    woken.isEnable = false;  // woken: counting is over for it
    for (Drunk* drunk : {&woken, &sleeper}) {
        const glm::vec3 onChest = Bone(*drunk, "Spine").PointToWorld({0.0f, 0.25f, 0.0f});
        Pointer(eng::Input::PointerEvent::Down, onChest);
        RunFrames(world, 1);
        // The null check has to come first, since for the woken drunk nothing is held. Searching
        // the ancestors for the Drunk tells whose bone it is, so grabbing the neighbour by mistake
        // does not pass.
        const bool held = dragging.currentDragRigidbody &&
                          dragging.currentDragRigidbody->object().FindInAncestors<Drunk>() == drunk;
        EXPECT_EQ(held, drunk == &sleeper) << drunk->object().name();
        Pointer(eng::Input::PointerEvent::Up, onChest);
    }
}

TEST_F(DrunksTest, TheDebugOverlaysIndicatorShowsWhetherTheDrunksTakeInput) {
    auto& overlay = world.CreateObject("DebugOverlay");
    auto& debugger = overlay.AddComponent<GUIDebugger>();
    debugger.CurrentThings = world.CreateObject("Status", &overlay.transform()).AddComponent<eng::Text>();
    debugger.LogText = world.CreateObject("Log", &overlay.transform()).AddComponent<eng::Text>();
    debugger.druknsInputEnable =
        world.CreateObject("Indicator", &overlay.transform()).AddComponent<eng::Image>();
    DrunksSubtask& subtask = MakePlot(1);
    // The colours are read only after a frame has run, here and after each change below, which
    // gives the overlay the chance to pick up the input state: red while input is off, green while
    // it is on.
    RunFrames(world, 1);
    EXPECT_EQ(debugger.druknsInputEnable->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    subtask.StartSubtask();
    RunFrames(world, 1);
    EXPECT_EQ(debugger.druknsInputEnable->color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    subtask.SubtaskDone();
    RunFrames(world, 1);
    EXPECT_EQ(debugger.druknsInputEnable->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(log.Contains("SubtaskDone Drunks"));
}

// The particles are invisible carriers with zero alpha, which supply position and age, and
// SnoozeLetters draws three quads for each, so two puffs give six. The oldest puff comes first in
// both lists: it has risen furthest, and its quads are fainter than the newest ones at the back.
TEST_F(DrunksTest, ASleepingDrunkBreathesOutRisingZsUntilItWakes) {
    DrunksSubtask& subtask = MakePlot(2);
    RunFrames(world, 2);
    subtask.StartSubtask();
    Drunk& drunk = DrunkOf(subtask, 0);
    const SnoozeLetters* letters = drunk.SnoozeVFX->object().Find<SnoozeLetters>();
    ASSERT_NE(letters, nullptr);
    RunSeconds(world, 3.0f);
    const auto& puffs = drunk.SnoozeVFX->particles();
    ASSERT_GE(puffs.size(), 2u);
    for (const auto& p : puffs) EXPECT_EQ(p.color.w, 0.0f) << "only the letters show";
    std::vector<eng::Billboard> quads;
    letters->CollectBillboards(quads);
    ASSERT_EQ(quads.size(), 3 * puffs.size()) << "two bars and a diagonal a letter";
    EXPECT_GT(puffs.front().position.y, drunk.SnoozeVFX->transform().position().y + 0.1f) << "risen";
    EXPECT_LT(quads.front().color.w, quads.back().color.w) << "the oldest letter the faintest";
    // The third quad of a letter is its diagonal, the stroke between the two bars.
    EXPECT_EQ(quads[2].rotation, 45.0f);

    drunk.hipsMoveDistance = 100.0f;
    // Waking stops new puffs but does not remove those in the air, so this wait also has to
    // outlast the ones already released.
    RunSeconds(world, 3.0f);
    EXPECT_TRUE(drunk.SnoozeVFX->particles().empty()) << "awake: no more Zs";
    EXPECT_FALSE(drunk.BoozeVFX->particles().empty()) << "drinking instead";
}

}  // namespace

// The big villa's plot view, nobody touching anything: its sleeping drunks' bodies fall asleep in
// physics too (and cost it nothing). At 0.1 rad/s their capsule limbs, rolling a few tenths of a
// radian a second about their axes under the solver, kept every bone awake. (One of the six,
// lying pressed against its neighbour, still stirs.)
TEST(DrunksOnThePlot, TheBigVillasSleepingDrunksFallAsleepInPhysics) {
    testing_support::TempFolder data;
    // The data folder applies to the whole process, so the earlier setting is kept and put back at
    // the end.
    const std::string previous = eng::Application::dataFolderAsSet();
    eng::Application::SetDataFolder(data.path());
    // The save must be on disk before the scene loads, because its level decides which plot is
    // shown. The stream is a temporary, so the file is flushed and closed at the end of this
    // statement.
    std::ofstream(data / "qfpp") << Encryptor::EncryptBase64(
        R"({"Level":2,"globalLevelDoneCount":0,"tutorialDone":false,"coins":0,"musicOn":true,)"
        R"("sfxOn":true,"hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0})");
    // Has to follow the change of folder, so that the path is worked out again from the temporary
    // one and the saved level above is found.
    PlayerProgressHelper::ResetSaveFilePathForTests();
    testing_support::RepositoryContent content;
    RegisterGameTypes();
    {
        // The inner block destroys the world before the data folder is switched back, so whatever
        // it does while closing still happens with the temporary folder in place.
        eng::World world;
        eng::LoadScene(world, "scenes/game.json");
        // At rest: every bone asleep in physics, or the whole drunk frozen once it has lain still
        // long enough (kinematic bones cost a step nothing either).
        const auto count = [&world](int& drunks, int& atRest) {
            // Both totals start again on every call, so the second count does not add to the
            // first.
            drunks = atRest = 0;
            for (RagDollController* ragdoll : world.FindAllInScene<RagDollController>()) {
                if (!ragdoll->object().isActiveInTree()) continue;
                ++drunks;
                // A single bone that is awake keeps its drunk out of the total, unless the ragdoll
                // reports itself frozen. The condition below groups as (all || frozen) ? 1 : 0, so
                // a drunk adds at most one.
                bool all = true;
                for (const auto& body : ragdoll->allRigidbodies) all = all && body->IsSleeping();
                atRest += all || ragdoll->frozen() ? 1 : 0;
            }
        };
        int drunks = 0, asleep = 0;
        RunSeconds(world, 4.0f);
        count(drunks, asleep);
        EXPECT_EQ(drunks, 6);
        // After 4 s one drunk may still stir, so five of six will do.
        EXPECT_GE(asleep, drunks - 1);
        // A few seconds on, every one of them: one with a limb caught twitching against the
        // ground would otherwise keep its whole body awake for good.
        RunSeconds(world, 6.0f);
        // Ten seconds in all by now, and the allowance for one restless drunk is gone.
        count(drunks, asleep);
        EXPECT_EQ(asleep, drunks);
    }
    eng::Application::SetDataFolder(previous);
    // Called again after the folder is restored, so that later tests do not go on using a save
    // path inside the temporary folder.
    PlayerProgressHelper::ResetSaveFilePathForTests();
}
