// How a window's events reach the game: the primary pointer, pauses, the quit, the replay mode.
#include "engine/platform/window_input.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace {

using Kind = eng::WindowEvent::Kind;

// Feeds hand-built window events into a WindowInput and checks what the game then sees through the
// world's input and the pause callback. Apply stands for one pass of the event loop: a batch of
// events goes in, one world frame runs, and the test reads the state that frame left. Input, world
// and recorder live for a whole test, so a batch builds on the fingers, buttons and pauses of
// those before it.
struct PauseRecorder : eng::Component {
    std::vector<bool> pauses;
    void OnAppPause(bool paused) override { pauses.push_back(paused); }
};

eng::WindowEvent Pointer(Kind kind, glm::vec2 at, std::int64_t finger = 0) {
    eng::WindowEvent e;
    e.kind = kind;
    e.position = at;
    e.finger = finger;
    return e;
}
eng::WindowEvent Plain(Kind kind) {
    eng::WindowEvent e;
    e.kind = kind;
    return e;
}

class WindowInputTest : public ::testing::Test {
protected:
    eng::World world;
    // Built from `world`, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    PauseRecorder& recorder = world.CreateObject("Recorder").AddComponent<PauseRecorder>();
    eng::WindowInput input;

    // Everything in one list falls into the same frame. A press that is to be seen by
    // PointerPressed needs its own call, since the next frame already reports it as held.
    void Apply(std::initializer_list<eng::WindowEvent> events) {
        for (const auto& e : events) input.Apply(e, world);
        world.Frame(eng::World::kHeadlessFrameTime);
    }
};

TEST_F(WindowInputTest, TheFirstFingerIsThePrimaryPointerAndOthersWaitForItToLift) {
    Apply({Pointer(Kind::FingerDown, {10, 20}, 7), Pointer(Kind::FingerDown, {300, 300}, 8)});
    EXPECT_TRUE(world.input().PointerPressed());
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(10, 20)) << "the second finger does not move it";

    Apply({Pointer(Kind::FingerMove, {200, 200}, 8), Pointer(Kind::FingerMove, {15, 25}, 7),
           Pointer(Kind::MouseDown, {500, 500})});
    EXPECT_TRUE(world.input().PointerHeld());
    EXPECT_FALSE(world.input().PointerPressed());
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(15, 25)) << "neither finger 8 nor the mouse";

    Apply({Pointer(Kind::FingerUp, {300, 300}, 8)});
    EXPECT_TRUE(world.input().PointerHeld()) << "lifting the other finger releases nothing";
    Apply({Pointer(Kind::FingerUp, {16, 26}, 7)});
    EXPECT_TRUE(world.input().PointerReleased());

    Apply({Pointer(Kind::MouseDown, {40, 50})});
    EXPECT_TRUE(world.input().PointerPressed()) << "the left button once no finger is down";
    // The mouse owns the pointer by now, so a finger that lands does not take it over and the
    // release carries the mouse's own position.
    Apply({Pointer(Kind::FingerDown, {1, 1}, 9), Pointer(Kind::MouseUp, {41, 51})});
    EXPECT_TRUE(world.input().PointerReleased());
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(41, 51));
}

TEST_F(WindowInputTest, FocusAndMinimisePauseOnceAndAPressInProgressIsReleased) {
    Apply({Pointer(Kind::FingerDown, {10, 20}, 1)});
    // Two reasons to pause give a single callback, and the game resumes only when both are gone:
    // Restored alone leaves it paused.
    Apply({Plain(Kind::FocusLost), Plain(Kind::Minimized)});
    EXPECT_EQ(recorder.pauses, (std::vector<bool>{true}));
    EXPECT_TRUE(world.input().PointerReleased()) << "the release would never come in the background";
    Apply({Plain(Kind::Restored)});
    EXPECT_EQ(recorder.pauses, (std::vector<bool>{true})) << "still without focus";
    Apply({Plain(Kind::FocusGained)});
    EXPECT_EQ(recorder.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(input.paused());
}

TEST_F(WindowInputTest, KeysAndTheCloseRequestPassAndAReplayIgnoresLiveInput) {
    eng::WindowEvent escape = Plain(Kind::KeyDown);
    escape.key = "Escape";
    Apply({escape});
    EXPECT_TRUE(world.input().GetKeyDown("Escape"));
    EXPECT_FALSE(input.quitRequested());

    eng::WindowInput replay(false);
    for (const auto& e : {Pointer(Kind::MouseDown, {1, 1}), escape, Plain(Kind::FocusLost)})
        replay.Apply(e, world);
    world.Frame(eng::World::kHeadlessFrameTime);
    EXPECT_FALSE(world.input().PointerPressed());
    EXPECT_FALSE(world.input().GetKeyDown("Escape"));
    EXPECT_TRUE(recorder.pauses.empty());
    replay.Apply(Plain(Kind::CloseRequested), world);
    EXPECT_TRUE(replay.quitRequested()) << "closing the window always quits";
}

TEST(WindowPointToScreenTest, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
    // A 100 x 200 screen shown 1:1.
    EXPECT_EQ(eng::WindowPointToScreen({0, 0}, {0, 0}, {100, 200}, {100, 200}), glm::vec2(0, 200));
    // y is turned over within the screen's height: 200 - 150 = 50. In the letterboxed case below,
    // x is (100 - 50) * 100 / 200 = 25 and y is 200 - 100 * 200 / 400 = 150.
    EXPECT_EQ(eng::WindowPointToScreen({25, 150}, {0, 0}, {100, 200}, {100, 200}), glm::vec2(25, 50));
    // The same screen letterboxed at twice the size, 50 units from the window's left edge.
    EXPECT_EQ(eng::WindowPointToScreen({50 + 50, 100}, {50, 0}, {200, 400}, {100, 200}), glm::vec2(25, 150));
}

}  // namespace
