// The UI input dispatcher: which button a tap reaches, when a click fires, and what stops it.
#include "engine/ui/ui_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace {

// Builds buttons at known pixel rectangles, queues pointer events and counts which buttons click.
// An event waits in world.input() until a frame runs, so Tap spends one frame on the press and
// another on the release. Clicks are counted by button name in one map, which tests clear between
// cases. The last test sends no events: it asks TappablePointOf where a tap would work and checks
// that the answer follows each change of state.
constexpr float kFrame = eng::World::kHeadlessFrameTime;

class UiInputTest : public ::testing::Test {
protected:
    UiInputTest() {
        canvasObject.AddComponent<eng::Canvas>();
        ui = &world.CreateObject("EventSystem").AddComponent<eng::UiInput>();
    }

    // A button with an image covering `min`..`max` (canvas units = pixels here) that counts its
    // clicks under its name.
    eng::SceneObject& AddButton(const std::string& name, glm::vec2 min, glm::vec2 max,
                                eng::SceneObject* parent = nullptr) {
        auto& object = world.CreateObject(name, &(parent != nullptr ? *parent : canvasObject).transform());
        Fill(object, min, max, parent);
        object.AddComponent<eng::Image>();
        // name is captured by value because the listener outlives this call, and the parameter is
        // only a reference to the caller's string.
        object.AddComponent<eng::Button>().onClick.AddListener([this, name] { ++clicks[name]; });
        return object;
    }
    // Places `object` at an absolute screen rectangle (parent rectangles start at the origin or
    // at `parent`'s corner).
    void Fill(eng::SceneObject& object, glm::vec2 min, glm::vec2 max, eng::SceneObject* parent = nullptr) {
        auto& rt = object.AddComponent<eng::UiRect>();
        // With both anchors and the origin at the parent's lower corner, offset and size are plain
        // distances from that corner. A child at 450..550 inside a frame starting at 400 gets
        // offset 50 and size 100.
        rt.anchorLow = rt.anchorHigh = rt.origin = {0, 0};
        // The optional is dereferenced unchecked, so a parent passed here must already have a
        // screen rectangle, which means it must sit on a canvas.
        const glm::vec2 origin = parent != nullptr ? eng::ScreenRectOf(*parent)->min : glm::vec2(0.0f);
        rt.offset = min - origin;
        rt.size = max - min;
    }
    void Tap(glm::vec2 down, glm::vec2 up) {
        world.input().QueuePointer(eng::Input::PointerEvent::Down, down);
        world.Frame(kFrame);
        world.input().QueuePointer(eng::Input::PointerEvent::Up, up);
        world.Frame(kFrame);
    }
    void Tap(glm::vec2 at) { Tap(at, at); }

    eng::World world;
    // Initialised from world, so it must stay declared after it. The constructor body then adds
    // the Canvas to an object that already exists.
    eng::SceneObject& canvasObject = world.CreateObject("Canvas");
    eng::UiInput* ui = nullptr;
    std::map<std::string, int> clicks;
};

TEST_F(UiInputTest, TheTopmostButtonUnderThePointerTakesTheTap) {
    AddButton("Back", {0, 0}, {500, 500});
    AddButton("Front", {100, 100}, {300, 300});  // a later sibling: drawn on top
    auto& frame = AddButton("Frame", {400, 400}, {800, 800});
    AddButton("Child", {450, 450}, {550, 550}, &frame);  // children are drawn over their parent
    // A second canvas sorted above the first wins over hierarchy order.
    auto& overlay = world.CreateObject("Overlay");
    overlay.AddComponent<eng::Canvas>().sortOrder = 5;
    AddButton("Overlay button", {700, 0}, {900, 200}, &overlay);
    AddButton("Under overlay", {700, 0}, {900, 200});  // created later, but on the lower canvas

    struct Case {
        glm::vec2 at;
        const char* expected;
    };
    // Overlaps decide these: 200,200 lies in Back and Front, 480,480 in Back, Frame and Child, and
    // 800,100 in a button on each canvas. 700,700 is past Back's edge at 500, so only Frame is
    // there.
    const Case cases[] = {
        {{200, 200}, "Front"},          {{50, 50}, "Back"},      {{480, 480}, "Child"}, {{700, 700}, "Frame"},
        {{800, 100}, "Overlay button"}, {{1000, 1000}, nullptr},
    };
    for (const Case& c : cases) {
        clicks.clear();
        Tap(c.at);
        const std::string where = std::to_string(c.at.x) + "," + std::to_string(c.at.y);
        if (c.expected == nullptr) {
            EXPECT_TRUE(clicks.empty()) << where;
            // Skips the lookup below, which would build a string key from a null pointer.
            continue;
        }
        // The size is checked first because operator[] adds a missing name to the map, which would
        // change the count.
        EXPECT_EQ(clicks.size(), 1u) << where;
        EXPECT_EQ(clicks[c.expected], 1) << where;
    }
}

TEST_F(UiInputTest, AClickNeedsPressAndReleaseOverTheSameButton) {
    AddButton("A", {0, 0}, {100, 100});
    AddButton("B", {200, 0}, {300, 100});

    Tap({50, 50}, {60, 40});  // moving within the button still clicks
    EXPECT_EQ(clicks["A"], 1);
    Tap({50, 50}, {250, 50});  // released over another button
    Tap({50, 50}, {150, 50});  // released over nothing
    Tap({150, 50}, {50, 50});  // pressed over nothing
    // Still 1 from the first tap: none of the three taps after it had its press and its release
    // over the same button.
    EXPECT_EQ(clicks["A"], 1);
    EXPECT_EQ(clicks["B"], 0);

    // Holding does not repeat the click; it fires once, on release.
    world.input().QueuePointer(eng::Input::PointerEvent::Down, {50, 50});
    // One Down event is enough to hold the button through all five frames; the press lasts until
    // an Up arrives.
    for (int i = 0; i < 5; ++i) world.Frame(kFrame);
    EXPECT_EQ(clicks["A"], 1);
    EXPECT_TRUE(ui->pressedButton());
    world.input().QueuePointer(eng::Input::PointerEvent::Up, {50, 50});
    world.Frame(kFrame);
    EXPECT_EQ(clicks["A"], 2);
}

TEST_F(UiInputTest, ADisabledDispatcherTakesNoInputAndDropsAPressInProgress) {
    AddButton("A", {0, 0}, {100, 100});

    ui->SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(clicks["A"], 0);
    EXPECT_TRUE(ui->IsPointerOverUI()) << "the layout still tells where the UI is";

    ui->SetEnabled(true);
    world.input().QueuePointer(eng::Input::PointerEvent::Down, {50, 50});
    world.Frame(kFrame);
    // No frame runs between switching off and on, so the press has to be dropped by the switch
    // itself; a check made once a frame would miss it.
    ui->SetEnabled(false);
    ui->SetEnabled(true);
    world.input().QueuePointer(eng::Input::PointerEvent::Up, {50, 50});
    world.Frame(kFrame);
    EXPECT_EQ(clicks["A"], 0) << "a press made before a lock does not click after it";

    Tap({50, 50});
    EXPECT_EQ(clicks["A"], 1);
}

TEST_F(UiInputTest, CanvasGroupsAndActivityDecideWhatIsInteractable) {
    AddButton("Back", {0, 0}, {400, 400});
    auto& panel = world.CreateObject("Panel", &canvasObject.transform());
    Fill(panel, {0, 0}, {400, 400});
    auto& outer = panel.AddComponent<eng::CanvasGroup>();
    // This group sits on the button's own object, inside the panel's group, so the cases can turn
    // off either level separately.
    auto& inner = AddButton("Front", {100, 100}, {300, 300}, &panel).AddComponent<eng::CanvasGroup>();
    // Looked up once, while the object is active, and kept as a reference, so the loop can switch
    // the object off and on again through it.
    auto& button = *world.FindObject("Front")->Find<eng::Button>();

    struct Case {
        const char* what;
        bool outerInteractable, innerInteractable, outerBlocks, frontActive, buttonInteractable;
        const char* expected;  // which button the tap at the centre reaches
    };
    // Being interactable and blocking touches are separate. A button that cannot be used but still
    // blocks takes the tap and clicks nothing, so Back stays silent. Back is reached only when the
    // outer group stops blocking or Front is inactive.
    const Case cases[] = {
        {"all on", true, true, true, true, true, "Front"},
        {"outer group not interactable: the front shields the back", false, true, true, true, true, nullptr},
        {"inner group not interactable", true, false, true, true, true, nullptr},
        {"button flag off", true, true, true, true, false, nullptr},
        {"outer group lets taps through", false, true, false, true, true, "Back"},
        {"front object inactive", true, true, true, false, true, "Back"},
    };
    for (const Case& c : cases) {
        // Every case sets all five flags, so no case depends on what the one before it left
        // behind.
        outer.interactable = c.outerInteractable;
        inner.interactable = c.innerInteractable;
        outer.blocksTouches = c.outerBlocks;
        button.object().Switch(c.frontActive);
        button.interactable = c.buttonInteractable;
        clicks.clear();
        Tap({200, 200});
        if (c.expected == nullptr) {
            EXPECT_TRUE(clicks.empty()) << c.what;
        } else {
            EXPECT_EQ(clicks.size(), 1u) << c.what;
            EXPECT_EQ(clicks[c.expected], 1) << c.what;
        }
    }

    // Alpha does not matter: an invisible group still takes taps.
    outer.interactable = inner.interactable = outer.blocksTouches = button.interactable = true;
    outer.alpha = 0.0f;
    // The last case above switched Front on or off through this same object, so its state is set
    // again here and not assumed.
    button.object().Switch(true);
    clicks.clear();
    Tap({200, 200});
    EXPECT_EQ(clicks["Front"], 1);

    // A disabled canvas takes nothing, and the pointer is then not over the UI.
    canvasObject.Find<eng::Canvas>()->SetEnabled(false);
    clicks.clear();
    Tap({200, 200});
    EXPECT_TRUE(clicks.empty());
    // Unlike a disabled dispatcher, which still reports the pointer as over the UI, a disabled
    // canvas takes its buttons out of the layout test as well.
    EXPECT_FALSE(ui->IsPointerOverUI());
}

}  // namespace

namespace {

TEST_F(UiInputTest, ATappablePointIsWhereATapWouldClickTheNamedButtonNow) {
    auto& button = AddButton("Play", {100, 100}, {300, 300});
    auto& label = world.CreateObject("Caption", &button.transform());
    // The caption lies over the button, so its image must let touches through for the button to be
    // the one that is hit.
    label.AddComponent<eng::Image>().takesTouches = false;

    const auto point = eng::TappablePointOf(world, "Play");
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(*point, glm::vec2(200, 200));
    EXPECT_EQ(eng::TappablePointOf(world, "Caption"), point) << "a label inside a button taps the button";

    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    auto& cover = AddButton("Cover", {0, 0}, {400, 400});
    // Cover is a later sibling over the whole of Play, so it starts switched off; otherwise Play
    // would be untappable in every case.
    cover.Switch(false);
    const Case cases[] = {
        {"covered by another button", [&] { cover.Switch(true); }, [&] { cover.Switch(false); }},
        {"input locked", [&] { ui->SetEnabled(false); }, [&] { ui->SetEnabled(true); }},
        {"not interactable", [&] { button.Find<eng::Button>()->interactable = false; },
         [&] { button.Find<eng::Button>()->interactable = true; }},
        {"hidden", [&] { button.Switch(false); }, [&] { button.Switch(true); }},
    };
    // No frame runs between a change and the question, so the answer must come from the current
    // state. Asking again after undo proves that the change was the cause and that the next case
    // starts from a tappable button.
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(eng::TappablePointOf(world, "Play").has_value()) << c.what;
        c.undo();
        EXPECT_TRUE(eng::TappablePointOf(world, "Play").has_value()) << c.what;
    }
    EXPECT_FALSE(eng::TappablePointOf(world, "Nothing").has_value());
}

}  // namespace
