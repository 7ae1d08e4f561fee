// The animator as content and game code use it: parameters by name, clip events at their times
// and at the clip's end, state changes on parameters and exit times, tracks, and the refusal of
// controller and clip files that do not add up.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/content/registry.h"
#include "engine/content/spawn.h"
#include "engine/register_engine.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_rect.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

// Game seconds per frame at time scale 1. The tests count in frames, with 60 to the second.
constexpr float kFrame = eng::World::kHeadlessFrameTime;

// Receives animation events and notes the frame of each.
class AnimEventProbe : public eng::Component {
public:
    // Name and frame number in the order of the calls. The frame number also grows while game time
    // stands still, so it is no measure of clip time.
    std::vector<std::pair<std::string, std::int64_t>> calls;
    // When set, the OnStep handler switches off its own object, which happens in the middle of the
    // animator's pass over the events.
    bool hideOnStep = false;

    void Note(const std::string& name) { calls.emplace_back(name, world().clock().frameNumber()); }
    // Notes the call before hiding the object, so the step that hides it is still on record.
    void OnStep() {
        Note("OnStep");
        if (hideOnStep) object().Switch(false);
    }
    void OnIdleDone() { Note("OnIdleDone"); }
    // Keeps call order and repeats. Comparing the whole list therefore also proves that no extra
    // call was made.
    std::vector<std::int64_t> FramesOf(const std::string& name) const {
        std::vector<std::int64_t> frames;
        for (const auto& [n, f] : calls) {
            if (n == name) frames.push_back(f);
        }
        return frames;
    }
};

// Idle (2 s, ends with OnIdleDone, steps at 0 and 1 s) -> Walk (looping 0.5 s, a step at its
// end) when "Move" is on; Any -> Hint on TutorialId 0..; Hint -> Idle on the "Stop" trigger.
const char* kController = R"({"type": "AnimatorController",
  "parameters": [{"name": "TutorialId", "type": "Int", "default": -1}, {"name": "Move", "type": "Bool"},
                 {"name": "Speed", "type": "Float", "default": 0.5}, {"name": "Stop", "type": "Signal"}],
  "defaultState": "Idle",
  "states": [{"name": "Walk", "clip": "anim/walk.json"}, {"name": "Idle", "clip": "anim/idle.json"},
             {"name": "Hint", "clip": "anim/hint.json"}, {"name": "After"}],
  "transitions": [
    {"from": "*", "to": "Hint", "conditions": [{"parameter": "TutorialId", "mode": "Greater", "value": -1}]},
    {"from": "Idle", "to": "Walk", "exitTime": 1.0, "conditions": [{"parameter": "Move", "mode": "True"}]},
    {"from": "Hint", "to": "Idle", "conditions": [{"parameter": "Stop", "mode": "True"}]},
    {"from": "Walk", "to": "After", "conditions": [{"parameter": "Speed", "mode": "Greater", "value": 2}]}]})";

class AnimatorTest : public ::testing::Test {
protected:
    // Runs more than once in the last test, which calls it to restore the files, so both the
    // registration and the writes are repeated on the same fixture.
    void SetUp() override {
        eng::RegisterEngineTypes();
        // The registered method names are the strings that the clips give as "function"; a clip
        // event finds its handler through them.
        eng::Registry::Instance()
            .Component<AnimEventProbe>("AnimEventProbe")
            .Method("OnStep", &AnimEventProbe::OnStep)
            .Method("OnIdleDone", &AnimEventProbe::OnIdleDone);
        content.Write("anim/controller.json", kController);
        // The events are out of time order on purpose: the file lists 2, 0, 1, and the tests
        // expect them at 0, 1 and 2 seconds.
        content.Write("anim/idle.json", R"({"type": "AnimationClip", "length": 2, "events": [
            {"time": 2, "function": "OnIdleDone"}, {"time": 0, "function": "OnStep"}, {"time": 1, "function": "OnStep"}]})");
        // The event lies exactly on the loop's end, the edge where a step could be lost or raised
        // twice.
        content.Write("anim/walk.json", R"({"type": "AnimationClip", "length": 0.5, "loop": true,
            "events": [{"time": 0.5, "function": "OnStep"}]})");
        // Both tracks run between two keys over one second, so values are easy to work out: at 0.5
        // s the height is 50 and the offset is (100, -50).
        content.Write("anim/hint.json", R"({"type": "AnimationClip", "length": 1, "loop": true,
            "tracks": [{"path": "Hand", "property": "positionInParent",
                        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 100, 0]}]},
                       {"path": "Hand", "property": "offset",
                        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [200, -100, 0]}]}]})");
        // The probe sits on the same object as the Animator, where events look for their method.
        // "Hand" is the child that the hint clip's track paths name.
        content.Write("walker.json", R"({"name": "Walker",
            "components": [{"type": "Animator", "controller": "anim/controller.json"}, {"type": "AnimEventProbe"}],
            "children": [{"name": "Hand", "components": [{"type": "UiRect"}]}]})");
    }
    // Points probe at the newest walker, so after a second Spawn the earlier walker's calls can't
    // be read through it. The template must contain an Animator, since the result is dereferenced
    // unchecked.
    eng::Animator& Spawn() {
        eng::SceneObject& object = eng::SpawnTemplate(world, "walker.json");
        probe = object.Find<AnimEventProbe>();
        return *object.Find<eng::Animator>();
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }

    // Declared before world, so it is destroyed after it: the files outlast the objects spawned
    // from them.
    testing_support::TempContent content;
    eng::World world;
    AnimEventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSetWhileInactive) {
    eng::Animator& animator = Spawn();
    // The first two values come from the controller's "default" entries; Move and Stop have none
    // and start as false.
    EXPECT_EQ(animator.GetInt("TutorialId"), -1);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    EXPECT_FALSE(animator.GetBool("Move"));
    EXPECT_FALSE(animator.GetBool("Stop"));

    // No frame runs in this test, so no transition can use up Stop; what is read back is exactly
    // what was set while the object was off.
    animator.object().Switch(false);
    animator.SetInt("TutorialId", 3);
    animator.SetBool("Move", true);
    animator.SetFloat("Speed", 1.25f);
    animator.Raise("Stop");
    animator.object().Switch(true);
    EXPECT_EQ(animator.GetInt("TutorialId"), 3);
    EXPECT_TRUE(animator.GetBool("Move"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.25f);
    EXPECT_TRUE(animator.GetBool("Stop"));
    animator.Lower("Stop");
    EXPECT_FALSE(animator.GetBool("Stop"));
    EXPECT_TRUE(animator.HasParameter("Move"));
    // Parameter names are case-sensitive.
    EXPECT_FALSE(animator.HasParameter("move"));
}

TEST_F(AnimatorTest, AnUnknownNameOrAWrongTypeWarnsOnceAndChangesNothing) {
    eng::Animator& animator = Spawn();
    // Created after Spawn, so the exact line count below covers the calls of this test alone.
    testing_support::LogCapture log;
    // Three calls with the same unknown name must give one line, not three.
    for (int i = 0; i < 3; ++i) animator.SetBool("Running", true);
    animator.SetInt("Move", 4);
    // Reading an unknown name gives 0. It adds no third line, because 'Running' has already been
    // reported.
    EXPECT_EQ(animator.GetInt("Running"), 0);
    EXPECT_FALSE(animator.GetBool("Move"));
    // An assertion that stops the test, because the next lines index into the log.
    ASSERT_EQ(log.lines.size(), 2u) << "one line per name";
    EXPECT_EQ(log.lines[0].text, "Animator on 'Walker': no parameter 'Running'");
    EXPECT_EQ(log.lines[1].text, "Animator on 'Walker': SetInt on 'Move', which is a Bool parameter");

    // Without a controller there is nothing to set, and nothing plays.
    eng::Animator& bare = world.CreateObject("Bare").AddComponent<eng::Animator>();
    // Must not fail without a controller: the value is dropped, a later read gives 0 and the state
    // name stays empty.
    bare.SetInt("TutorialId", 1);
    Frames(2);
    EXPECT_EQ(bare.GetInt("TutorialId"), 0);
    EXPECT_EQ(bare.currentStateName(), "");
    EXPECT_TRUE(log.Contains("Animator on 'Bare': it has no controller"));
}

TEST_F(AnimatorTest, ClipEventsFireInTheFrameTheirTimeIsReachedAndAtTheClipsEnd) {
    eng::Animator& animator = Spawn();
    EXPECT_EQ(animator.currentStateName(), "Idle");
    // Runs well past the end at frame 120, so an event raised again after the end would show up in
    // the lists.
    Frames(200);
    // Frame 1 covers 0..1/60 (the event at 0); 1 s is reached in frame 60, the end (2 s) in 120.
    EXPECT_EQ(probe->FramesOf("OnStep"), (std::vector<std::int64_t>{1, 60}));
    EXPECT_EQ(probe->FramesOf("OnIdleDone"), (std::vector<std::int64_t>{120}))
        << "a clip that ends stays ended";
    // Stays at 1 instead of growing to 200 / 120 for the frames run.
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 1.0);
}

TEST_F(AnimatorTest, ALoopingClipRaisesItsEndEventEveryLoopAndPlaybackFollowsTheTimeScale) {
    eng::Animator& animator = Spawn();
    // Played before the first frame, so Idle's event at 0 never fires and the list starts with
    // Walk's first loop end, 0.5 s or 30 frames in.
    animator.Play("Walk");
    Frames(90);  // 1.5 s: loop ends at 30, 60, 90
    EXPECT_EQ(probe->FramesOf("OnStep"), (std::vector<std::int64_t>{30, 60, 90}));
    // Frames keep counting at time scale 0, from 90 to 150, while the clip stands still.
    world.clock().SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(probe->FramesOf("OnStep").size(), 3u) << "no game time, no playback";
    world.clock().SetTimeScale(1.0f);
    animator.speed = 2.0f;
    // 15 frames are 0.25 s, doubled by speed to 0.5 s of clip: one more loop end, at frame 150 +
    // 15 = 165.
    Frames(15);  // 0.5 s of clip
    EXPECT_EQ(probe->FramesOf("OnStep").back(), 165);
    // Whole loops are counted and not wrapped to 0..1: 90 frames gave three loops and the fast 15
    // a fourth.
    EXPECT_NEAR(animator.normalizedTime(), 4.0, 1e-4);
}

TEST_F(AnimatorTest, StatesChangeOnParametersExitTimesAndTriggers) {
    eng::Animator& animator = Spawn();
    // The condition holds from the start, so the exit time alone delays the change. The clip lasts
    // 2 s, which is 120 frames; frame 119 is still too early.
    animator.SetBool("Move", true);
    Frames(119);
    EXPECT_EQ(animator.currentStateName(), "Idle") << "Idle -> Walk waits for the clip's end";
    Frames(1);
    EXPECT_EQ(probe->FramesOf("OnIdleDone"), (std::vector<std::int64_t>{120}));
    // Transitions are looked at before the clip moves on. Frame 120 reaches the end, and frame 121
    // is the first to find it reached.
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Walk") << "taken on the first update after the end";

    animator.SetInt("TutorialId", 2);
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Hint") << "an any-state transition";
    // TutorialId is still 2, so the any-state condition holds in each of these frames; restarting
    // Hint every time would keep stateTime at one frame. The expected 6 frames are the one that
    // entered Hint plus these 5.
    Frames(5);
    EXPECT_EQ(animator.currentStateName(), "Hint") << "never re-enters the state playing";
    EXPECT_NEAR(animator.stateTime(), 6 * kFrame, 1e-5);

    animator.Raise("Stop");
    // Puts the any-state condition out of force; with TutorialId still at 2 it would be open again
    // as soon as Idle plays.
    animator.SetInt("TutorialId", -1);
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_FALSE(animator.GetBool("Stop")) << "the transition used the trigger";

    animator.Play("Walk");
    // 3 is greater than the 2 that Walk -> After asks for, and that transition has no exit time,
    // so one frame is enough.
    animator.SetFloat("Speed", 3.0f);
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "After");
    Frames(1);
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 1.0) << "a state without a clip counts as finished";
}

TEST_F(AnimatorTest, DisabledItHoldsStillAndOnceEnabledAgainItStartsFromTheDefaultState) {
    eng::Animator& animator = Spawn();
    Frames(30);
    animator.SetEnabled(false);
    // Undisturbed play would reach the step at 1 s in frame 60, inside this stretch, so a single
    // entry proves that the clip held still.
    Frames(60);
    EXPECT_EQ(probe->FramesOf("OnStep"), (std::vector<std::int64_t>{1})) << "held still while disabled";
    // Chosen while disabled, and expected to be lost: the restart below goes to Idle, not to Hint.
    animator.Play("Hint");
    animator.object().Switch(false);
    // Enabled while the object is off, so the animator becomes active again only with the object's
    // switch on the next line.
    animator.SetEnabled(true);
    animator.object().Switch(true);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    Frames(1);
    // 30 + 60 frames have passed, so the first frame after the restart is 91, and Idle's event at
    // 0 fires in it again.
    EXPECT_EQ(probe->FramesOf("OnStep"), (std::vector<std::int64_t>{1, 91})) << "from the top again";
}

TEST_F(AnimatorTest, TracksMoveTheirObjectAndAnEventThatHidesTheObjectEndsTheAdvance) {
    eng::Animator& animator = Spawn();
    eng::Transform& hand = *animator.transform().Find("Hand");
    // 0 is already greater than -1, so Hint starts in the first frame and has played 30 frames, or
    // 0.5 s, at the checks.
    animator.SetInt("TutorialId", 0);
    Frames(30);
    EXPECT_NEAR(hand.positionInParent().y, 50.0f, 0.01f);
    // A copy, taken now because later frames move the rect on. The keys have three numbers, the
    // offset two.
    const glm::vec2 anchored = hand.object().Find<eng::UiRect>()->offset;
    EXPECT_NEAR(anchored.x, 100.0f, 0.01f);
    EXPECT_NEAR(anchored.y, -50.0f, 0.01f);
    // 75 frames in all are 1.25 s; 0.25 s into the second loop gives a height of 25.
    Frames(45);  // 1.25 s: second loop
    EXPECT_NEAR(hand.positionInParent().y, 25.0f, 0.01f);

    // Two events at the same time, the hiding one listed first, so the second shows whether the
    // advance goes on after the object is off.
    content.Write("anim/idle.json", R"({"type": "AnimationClip", "length": 2, "events": [
        {"time": 0, "function": "OnStep"}, {"time": 0, "function": "OnIdleDone"}]})");
    // Drops what was loaded before, so that the next walker is built from the rewritten clip.
    eng::Resources::UnloadAll();
    eng::Animator& second = Spawn();
    // Spawn has just moved probe to the second walker, so only that one hides itself.
    probe->hideOnStep = true;
    Frames(1);
    EXPECT_TRUE(probe->FramesOf("OnIdleDone").empty()) << "the object went inactive in the first event";
    EXPECT_FALSE(second.object().isActive());
}

TEST_F(AnimatorTest, AnEventWithoutAReceiverIsOneErrorLine) {
    // The missing method is no load error: the walker spawns, and the fault is reported when the
    // event comes up.
    content.Write("anim/idle.json", R"({"type": "AnimationClip", "length": 0.1, "loop": true,
        "events": [{"time": 0.05, "function": "OnLanded"}]})");
    Spawn();
    testing_support::LogCapture log;
    // 30 frames are 0.5 s, five loops of 0.1 s. The event comes up five times but may be logged
    // once.
    Frames(30);
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.lines[0].text,
              "Animation event 'OnLanded' of 'anim/idle.json' on 'Walker': no component of the object has a "
              "method of that name.");
}

TEST_F(AnimatorTest, ControllerAndClipFilesThatDoNotAddUpAreRefusedWithTheirPlace) {
    // One bad file replaces its good version in each case. The message is compared whole: file,
    // then the place inside the JSON, then the reason.
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // The idle clip is reached through the walker and its controller, yet its errors must name the
    // clip file itself. The opposite holds for a clip that doesn't exist: the error names the
    // controller's state that asked for it.
    const Case cases[] = {
        {"anim/controller.json",
         R"({"type": "AnimatorController", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "anim/controller.json: /transitions/0/to: no state named 'B'"},
        {"anim/controller.json",
         R"({"type": "AnimatorController", "states": [{"name": "A"}], "transitions": [{"from": "Z", "to": "A", "exitTime": 1}]})",
         "anim/controller.json: /transitions/0/from: no state named 'Z' (\"*\" is any state)"},
        {"anim/controller.json",
         R"({"type": "AnimatorController", "parameters": [{"name": "Move", "type": "Bool"}], "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "Move", "mode": "Greater"}]}]})",
         "anim/controller.json: /transitions/0/conditions/0/mode: a Bool parameter takes True, False"},
        {"anim/controller.json",
         R"({"type": "AnimatorController", "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "Jump", "mode": "True"}]}]})",
         "anim/controller.json: /transitions/0/conditions/0/parameter: no parameter named 'Jump'"},
        {"anim/controller.json",
         R"({"type": "AnimatorController", "states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]})",
         "anim/controller.json: /transitions/0: a transition needs conditions, an exit time or both"},
        {"anim/controller.json",
         R"({"type": "AnimatorController", "parameters": [{"name": "Id", "type": "Int", "default": 0.5}]})",
         "anim/controller.json: /parameters/0/default: the default of an Int parameter is a whole number"},
        {"anim/controller.json",
         R"({"type": "AnimatorController", "states": [{"name": "A"}], "defaultState": "B"})",
         "anim/controller.json: /defaultState: no state named 'B'"},
        {"anim/controller.json",
         R"({"type": "AnimatorController", "states": [{"name": "A", "clip": "anim/none.json"}]})",
         "anim/controller.json: /states/0/clip: asset file 'anim/none.json' does not exist"},
        {"anim/controller.json", R"({"type": "AnimatorController", "states": [{"name": "A", "loop": true}]})",
         "anim/controller.json: /states/0/loop: unknown key 'loop' of a state"},
        {"anim/idle.json",
         R"({"type": "AnimationClip", "length": 1, "events": [{"time": 1.5, "function": "F"}]})",
         "anim/idle.json: /events/0/time: time 1.5 lies outside the clip (0 to 1)"},
        {"anim/idle.json", R"({"type": "AnimationClip", "events": [{"time": 0.5}]})",
         "anim/idle.json: /events/0: an animation event needs \"function\""},
        {"anim/idle.json", R"({"type": "AnimationClip", "tracks": [{"property": "positionInParent",
             "keys": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, 0]}]}]})",
         "anim/idle.json: /tracks/0/keys/1/time: keys must be in time order"},
    };
    for (const Case& c : cases) {
        // Without this the bad controller of an earlier case would stay on disk and hide the
        // faults in the idle clip.
        SetUp();  // fresh files
        content.Write(c.file, c.text);
        eng::Resources::UnloadAll();
        // Counted just before the spawn, so objects created before the error was thrown would show
        // as a difference.
        const std::size_t before = world.objectCount();
        try {
            eng::SpawnTemplate(world, "walker.json");
            // Reached only if the load succeeded, which is itself the failure; the file's text
            // tells which case it was.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(world.objectCount(), before) << "nothing half-loaded enters the scene";
    }
}

}  // namespace
