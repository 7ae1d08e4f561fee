// The tutorial hint on the authored tutorial canvas: hidden from creation, the hint table, the
// early levels only, hidden by any tool, and the text's pop-in restarted by every start.
#include "game/ui/tutorial_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/content/spawn.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/gui_configuration.h"
#include "game/core/messenger.h"
#include "game/flow/game_manager.h"
#include "game/ui/tutorial_helper.h"
#include "support/frames.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"
#include "support/repository_files.h"

namespace {

// Drives the tutorial hint through the message bus as the game does, with the real authored canvas
// and animations over a small generated content folder. SetUp loads the scene, spawns the canvas
// and keeps pointers to the manager's parts. The tests then broadcast task, tool and game state
// messages, run frames by hand and compare canvas, animator and text. What a message handler does
// is checked straight after the broadcast, while animator states, tweens and pointer input need at
// least one frame first.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::CopyRepositoryContent(
            folders.content,
            {"ui/tutorial_canvas.json", "anim/tutorial_hint.json", "anim/tutorial_idle.json",
             "anim/tutorial_swipe.json", "anim/tutorial_drag.json", "anim/tutorial_carry.json",
             "anim/tutorial_crane.json", "anim/tutorial_tap.json"});
        // Replaces the bare GUIConfiguration.json that the folders member wrote in its
        // constructor, so it has to come before the scene is loaded. A distinct text per task kind
        // tells pool and garbage apart though they share a hint number. toolTutorialText is not
        // given here; the tests that expect the tool hint set it themselves.
        folders.content.Write("_Configuration/GUIConfiguration.json", R"({"type": "GUIConfiguration",
            "poolTutorialText": "pool", "carRemovalTutorialText": "car", "garbageTutorialText": "garbage",
            "drunksTutorialText": "drunks", "hotItemTutorialText": "hot"})");
        eng::LoadScene(world, "scenes/game.json");
        eng::SpawnTemplate(world, "ui/tutorial_canvas.json");
        manager = TutorialManager::instance();
        animator = manager->tutorialAnimator.get();
        text = manager->tutorialText.get();
        canvas = manager->object().Find<eng::Canvas>();
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    // Sends the start message with a fresh object "T" as the subtask's transform. The broadcast
    // calls its listeners before it returns, so callers can check the hint without running a
    // frame.
    void StartSubtask(MinigameTaskType type) {
        Messenger<SubtaskIdentifierPtr>::Broadcast(
            "OnMinigameTaskStart",
            eng::MakeShared<SubtaskIdentifier>(
                type, 0, eng::Ref<eng::Transform>(world.CreateObject("T").transform())));
    }
    // Wants the four signs together, while Shown looks at just two. A half-hidden hint, say canvas
    // off but text left over, is therefore neither Hidden nor Shown, which is why the level test
    // checks both.
    bool Hidden() const {
        return !canvas->enabled() && !animator->object().isActive() && animator->GetInt("TutorialId") == -1 &&
               text->text.empty();
    }
    bool Shown() const { return canvas->enabled() && animator->object().isActive(); }
    float TextScale() const { return text->transform().localScale().x; }

    // Declared before the world, so it is destroyed after it: the content and data folders outlast
    // the objects that were loaded from them.
    testing_support::GameFolders folders;
    eng::World world;
    // These four point into objects of the world and own nothing. They are valid from the end of
    // SetUp until the world is destroyed.
    TutorialManager* manager = nullptr;
    eng::Animator* animator = nullptr;
    eng::Text* text = nullptr;
    eng::Canvas* canvas = nullptr;
};

TEST_F(TutorialTest, EachTaskKindShowsItsTextAndHintNumberAndTheAuthoredHintPlays) {
    EXPECT_TRUE(Hidden()) << "hidden from creation";
    struct Case {
        MinigameTaskType type;
        int id;
        const char* text;
        const char* state;
        bool timer;
    };
    const Case cases[] = {
        {MinigameTaskType::PoolCleaning, 0, "pool", "Swipe", true},
        {MinigameTaskType::CarRemoval, 3, "car", "Crane", true},
        {MinigameTaskType::GarbageRemoval, 0, "garbage", "Swipe", true},
        {MinigameTaskType::Drunks, 1, "drunks", "Drag", false},
        {MinigameTaskType::HotItem, 2, "hot", "Carry", false},
    };
    // Hiding first means that a hint left from the previous case cannot pass for this one. The
    // number, text and timer are set by the broadcast itself; the state name is read a frame
    // later, once the animator has acted on the number.
    for (const Case& c : cases) {
        manager->HideTutorial();
        Frames(1);
        StartSubtask(c.type);
        EXPECT_TRUE(Shown()) << c.text;
        EXPECT_EQ(animator->GetInt("TutorialId"), c.id) << c.text;
        EXPECT_EQ(text->text, c.text) << "pool and garbage share a number, not a text";
        EXPECT_EQ(manager->tutorialTimerRunning(), c.timer) << c.text;
        Frames(1);
        EXPECT_EQ(animator->currentStateName(), c.state) << c.text;
    }
}

TEST_F(TutorialTest, HintsShowOnlyBelowTheConfiguredLevel) {
    struct Case {
        int level;
        int showLevels;
        bool shown;
    };
    // The limit is exclusive: level 2 of 3 shows the hint, level 3 of 3 does not, and a limit of 0
    // turns it off even on level 0.
    const Case cases[] = {{0, 3, true},  {2, 3, true},  {3, 3, false},
                          {7, 3, false}, {0, 0, false}, {4, 5, true}};
    for (const Case& c : cases) {
        manager->HideTutorial();
        // Level and limit change on the live objects between cases, so the manager has to read
        // them when a subtask starts, not once at creation.
        GameManager::instance()->Progress.Level = c.level;
        GameplayConfiguration::instance()->tutorialShowLevels = c.showLevels;
        StartSubtask(MinigameTaskType::Drunks);
        EXPECT_EQ(Shown(), c.shown) << "Level " << c.level << " of " << c.showLevels;
        EXPECT_EQ(Hidden(), !c.shown) << "Level " << c.level << " of " << c.showLevels;
    }
}

TEST_F(TutorialTest, AnyToolHidesTheHintAndHidingAHiddenHintChangesNothing) {
    StartSubtask(MinigameTaskType::CarRemoval);
    Frames(3);
    // The magnifying glass is not a car removal tool, so this shows that the kind of tool does not
    // matter. The car hint had started the timer, which must stop too.
    Messenger<ToolType>::Broadcast("OnToolChanged", ToolType::MagnifyingGlass);
    EXPECT_TRUE(Hidden());
    EXPECT_FALSE(manager->tutorialTimerRunning());

    GameManager::instance()->Progress.Level = 3;
    // Captures from here on, so the log covers just the start beyond the level limit and the two
    // hides of an already hidden hint.
    testing_support::LogCapture log;
    StartSubtask(MinigameTaskType::PoolCleaning);
    Messenger<ToolType>::Broadcast("OnToolChanged", ToolType::PoolSponge);
    world.CreateObject("Button").AddComponent<TutorialHelper>().HideTutorial();
    Frames(2);
    EXPECT_TRUE(Hidden());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;

    // The helper reaches the manager from anywhere.
    GameManager::instance()->Progress.Level = 0;
    StartSubtask(MinigameTaskType::HotItem);
    world.FindObject("Button")->Find<TutorialHelper>()->HideTutorial();
    EXPECT_TRUE(Hidden());
}

TEST_F(TutorialTest, ANewStartRestartsTheTextsPopInAndReplacesNumberAndText) {
    StartSubtask(MinigameTaskType::PoolCleaning);
    EXPECT_EQ(TextScale(), 0.0f);
    Frames(12);
    const float early = TextScale();
    EXPECT_GT(early, 0.5f);

    // Starts the second hint 0.2 s into the first pop-in, while that tween is still running.
    StartSubtask(MinigameTaskType::Drunks);
    EXPECT_EQ(TextScale(), 0.0f) << "from zero again";
    EXPECT_EQ(animator->GetInt("TutorialId"), 1);
    EXPECT_EQ(text->text, "drunks");
    Frames(6);
    // 6 frames are 0.1 s, a fifth of the 0.5 s pop-in, where the bounce gives about 0.30. The
    // first tween, had it gone on, would be at 0.3 s and write about 0.77.
    EXPECT_NEAR(TextScale(), eng::EaseValue(eng::Ease::OutBounce, 0.2f), 1e-4f) << "only the new pop-in runs";
    // 6 + 24 = 30 frames make up the full 0.5 s.
    Frames(24);
    EXPECT_FLOAT_EQ(TextScale(), 1.0f);
    EXPECT_EQ(text->transform().localScale(), glm::vec3(1.0f));
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Drag");
}

TEST_F(TutorialTest, TheFirstLevelShowsTheToolToTapThenTheGestureUntilTheFingerComesDown) {
    GUIConfiguration::instance()->toolTutorialText = "tap the tool";
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        GameManager::instance()->Progress.Level = level;
        StartSubtask(MinigameTaskType::GarbageRemoval);
        Frames(1);
        if (level == 0) {
            EXPECT_EQ(text->text, "tap the tool");
            EXPECT_EQ(animator->GetInt("TutorialId"), 4);
            EXPECT_EQ(animator->currentStateName(), "Tap");
            Messenger<ToolType>::Broadcast("OnToolChanged", ToolType::LeafBlower);
            Frames(1);
            EXPECT_TRUE(Shown()) << "the gesture follows the tool";
            EXPECT_EQ(text->text, "garbage");
            EXPECT_EQ(animator->currentStateName(), "Swipe");
            // The pointer event is only queued here; the next frame delivers it.
            world.input().QueuePointer(eng::Input::PointerEvent::Down, {300, 300});
            Frames(1);
            EXPECT_TRUE(Hidden()) << "gone once the gesture begins";
            // Lifts the finger so that the next level does not begin with the pointer still down.
            world.input().QueuePointer(eng::Input::PointerEvent::Up, {300, 300});
            Frames(1);
        } else {
            EXPECT_EQ(text->text, "garbage") << "later levels go straight to the gesture";
            Messenger<ToolType>::Broadcast("OnToolChanged", ToolType::LeafBlower);
            EXPECT_TRUE(Hidden());
        }
    }
}

}  // namespace

namespace {

// A hint that was never pressed away (the gesture hint of the first level waits for a press)
// still goes when its subtask ends or the level's end screen comes, and a later state change
// back to gameplay does not bring it back.
TEST_F(TutorialTest, TheHintGoesWhenItsSubtaskEndsOrTheLevelEnds) {
    GUIConfiguration::instance()->toolTutorialText = "tap the tool";
    GameManager::instance()->Progress.Level = 0;
    const auto done = [this] {
        Messenger<SubtaskIdentifierPtr>::Broadcast(
            "OnMinigameTaskDone", eng::MakeShared<SubtaskIdentifier>(
                                      MinigameTaskType::PoolCleaning, 0,
                                      eng::Ref<eng::Transform>(world.CreateObject("T").transform())));
    };
    const auto state = [](GameState now, GameState before) {
        Messenger<GameState, GameState>::Broadcast("PostGameStateChange", now, before);
    };

    StartSubtask(MinigameTaskType::PoolCleaning);
    Messenger<ToolType>::Broadcast("OnToolChanged", ToolType::PoolSponge);
    Frames(2);
    // An assert, since the check after done() would prove nothing if the gesture hint had not been
    // up.
    ASSERT_EQ(text->text, "pool");
    done();
    EXPECT_TRUE(Hidden()) << "the subtask's end";

    // No tool is picked this time, so the hint is still up when the game state changes.
    StartSubtask(MinigameTaskType::PoolCleaning);
    Frames(2);
    state(GameState::Menu, GameState::Gameplay);
    EXPECT_TRUE(Shown()) << "a menu over gameplay keeps the hint";
    state(GameState::PostGameplay, GameState::Gameplay);
    EXPECT_TRUE(Hidden()) << "the win screen";
    state(GameState::Gameplay, GameState::PostGameplay);
    // Gives a late reappearance two frames to show itself.
    Frames(2);
    EXPECT_TRUE(Hidden());
}

}  // namespace
