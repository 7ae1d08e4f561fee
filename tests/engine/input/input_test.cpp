// The input state a frame sees: events queued between frames apply together at the frame's
// start, a press and a release both show in a frame that had both, and a frame's presses and
// keys are gone in the next.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pointer = eng::Input::PointerEvent;

TEST(InputTest, APressAndReleaseBetweenTwoFramesShowBothInTheNextFrame) {
    eng::Input input;
    input.QueuePointer(Pointer::Down, {10.0f, 20.0f});
    input.QueuePointer(Pointer::Move, {30.0f, 40.0f});
    EXPECT_FALSE(input.PointerPressed());  // nothing applies before the frame starts
    EXPECT_EQ(input.queuedPointer().size(), 2u);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(30.0f, 40.0f));
    EXPECT_TRUE(input.queuedPointer().empty());

    input.QueuePointer(Pointer::Up, {31.0f, 41.0f});
    input.QueuePointer(Pointer::Down, {50.0f, 60.0f});
    input.QueuePointer(Pointer::Up, {51.0f, 61.0f});
    input.BeginFrame();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(51.0f, 61.0f));

    input.BeginFrame();  // a frame without events keeps the position and clears the edges
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_FALSE(input.PointerReleased());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(51.0f, 61.0f));
}

TEST(InputTest, APressWhileHeldAndAReleaseWhileUpAreNoEdges) {
    eng::Input input;
    input.QueuePointer(Pointer::Up, {1.0f, 1.0f});
    input.BeginFrame();
    EXPECT_FALSE(input.PointerReleased());
    input.QueuePointer(Pointer::Down, {1.0f, 1.0f});
    input.BeginFrame();
    input.QueuePointer(Pointer::Down, {2.0f, 2.0f});  // a second finger's press, say
    input.BeginFrame();
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());
}

TEST(InputTest, AKeyIsDownForOneFrameOnly) {
    eng::Input input;
    input.QueueKeyDown("Escape");
    EXPECT_FALSE(input.GetKeyDown("Escape"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown("Escape"));
    EXPECT_FALSE(input.GetKeyDown("F1"));
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown("Escape"));
}

TEST(InputTest, TheSceneSeesNoStrokeThatTheInterfaceHeld) {
    // Each row: what happens before a frame, then what the scene and the finger read in it.
    struct Step {
        const char* what;
        std::vector<Pointer> events;
        int hold;  // -1 leaves the interface's hold as it is, 0 ends it, 1 starts it
        bool scenePressed, sceneHeld, sceneReleased, fingerHeld;
    };
    const Step steps[] = {
        {"a stroke begins", {Pointer::Down}, -1, true, true, false, true},
        {"held by the interface: the stroke ends for the scene",
         {Pointer::Move},
         1,
         false,
         false,
         true,
         true},
        {"still held", {Pointer::Move}, -1, false, false, false, true},
        {"a tap on the covering screen", {Pointer::Up, Pointer::Down}, -1, false, false, false, true},
        {"the hold ends with the finger still down", {Pointer::Move}, 0, false, false, false, true},
        {"that finger lifts", {Pointer::Up}, -1, false, false, false, false},
        {"a new stroke reaches the scene", {Pointer::Down}, -1, true, true, false, true},
        {"and ends", {Pointer::Up}, -1, false, false, true, false},
    };
    eng::Input input;
    for (const Step& step : steps) {
        for (Pointer event : step.events) input.QueuePointer(event, {5.0f, 5.0f});
        if (step.hold >= 0) input.SetScenePointerHeldByUi(step.hold == 1);
        input.BeginFrame();
        EXPECT_EQ(input.ScenePointerPressed(), step.scenePressed) << step.what;
        EXPECT_EQ(input.ScenePointerHeld(), step.sceneHeld) << step.what;
        EXPECT_EQ(input.ScenePointerReleased(), step.sceneReleased) << step.what;
        EXPECT_EQ(input.PointerHeld(), step.fingerHeld) << step.what;
    }
}

}  // namespace
