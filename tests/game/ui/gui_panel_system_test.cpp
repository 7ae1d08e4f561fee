// The panel system: registration, the history and the back key, show and hide with their fades
// and callbacks, and the input lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/gui_event_system_lock.h"
#include "game/ui/gui_system.h"
#include "support/frames.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

// Spawns a small GUI with four panels from JSON and drives it through the GUISystem singleton in
// simulated time. SetUp writes the configuration and the template, and Build spawns them, runs the
// frame in which the panels register and then subscribes to their show and hide events. Requests
// enter as direct calls or queued input, Frames and Seconds advance the fades, and results are
// read from the panels, their canvas groups, the history and the recorded calls. Build has to run
// before a helper looks up a panel, because the lookups start at root. The back key test with its
// own configuration builds its own world instead.
constexpr float kFrame = eng::World::kHeadlessFrameTime;

// Distinct durations, so that a fade using the wrong one shows.
constexpr const char* kGuiConfiguration = R"({"type": "GUIConfiguration", "showScreenTime": 0.5,
    "hideScreenTime": 0.3, "showPopupTime": 0.4, "hidePopusTime": 0.2})";

// Returns one panel object as an element of a children array; the caller puts the commas between
// elements. The fields text is spliced in directly after the nameID value, so it has to begin with
// its own comma, as the Settings panel's does. Nothing is escaped, so names must be plain text.
std::string PanelJson(const std::string& name, const std::string& id, const std::string& fields = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "GUIPanel", "nameID": ")" + id + "\"" +
           fields + R"(}], "children": [{"name": "View", "components": [{"type": "CanvasGroup"}]}]})";
}

// The member order matters: folders is built before world and destroyed after it, so the content
// files exist for as long as the world does.
class PanelSystemTest : public ::testing::Test {
protected:
    // Nothing is spawned here, so a test can start a log capture first and still see the lines
    // written while Build registers the panels.
    void SetUp() override {
        folders.content.Write("_Configuration/GUIConfiguration.json", kGuiConfiguration);
        folders.content.Write(
            "ui/panels.json",
            R"({"name": "GUI", "components": [{"type": "Canvas"}, {"type": "GUISystem"}, {"type": "GUIManager"}],
            "children": [
              {"name": "EventSystem", "components": [{"type": "UiInput"}, {"type": "GUIEventSystemLock"}]},
              )" +
                PanelJson("MenuPanel", "Menu") + ", " + PanelJson("GameplayPanel", "Gameplay") + ", " +
                PanelJson("WinPanel", "GameoverWin") + ", " +
                PanelJson("SettingsPanel", "Settings",
                          R"(, "panelType": "Popup", "guiPanelAnimType": "Pop")") +
                "]}");
    }
    void Build() {
        // The pointer is kept because the later lookups of panels and views go down from this
        // object.
        root = &eng::SpawnTemplate(world, "ui/panels.json");
        Frames(1);  // the panels report themselves
        for (const char* name : {"MenuPanel", "GameplayPanel", "WinPanel", "SettingsPanel"}) {
            GUIPanel& panel = Panel(name);
            // The listeners run long after this loop has ended, so they capture their own copy of
            // the name. They are attached after the first frame, which keeps whatever the panels
            // do on starting up out of calls.
            const std::string n = name;
            panel.PreShowEvent.AddListener([this, n] { calls.push_back("PreShow " + n); });
            panel.PostShowEvent.AddListener([this, n] { calls.push_back("PostShow " + n); });
            panel.PreHideEvent.AddListener([this, n] { calls.push_back("PreHide " + n); });
            panel.PostHideEvent.AddListener([this, n] { calls.push_back("PostHide " + n); });
        }
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    void Seconds(float s) { testing_support::RunSeconds(world, s); }
    GUISystem& gui() { return *GUISystem::instance; }
    // Takes the object's name, such as "MenuPanel", not its identifier "Menu". Both lookups are
    // dereferenced unchecked, so the object and its GUIPanel must exist.
    GUIPanel& Panel(const std::string& name) {
        return *root->transform().Find(name)->object().Find<GUIPanel>();
    }
    eng::CanvasGroup& View(const std::string& name) { return *Panel(name).view(); }
    // Reads the flag of the View child, since hiding deactivates that child while the panel object
    // above it can still be found and reopened.
    bool ViewActive(const std::string& name) { return View(name).object().isActive(); }

    testing_support::GameFolders folders{1};
    eng::World world;
    eng::SceneObject* root = nullptr;
    std::vector<std::string> calls;
};

TEST_F(PanelSystemTest, PanelsStartHiddenAndReportThemselvesOnceOnTheirFirstFrame) {
    // Capturing has to begin before Build, because the reports are logged in the frame that Build
    // runs.
    testing_support::LogCapture log;
    Build();
    std::vector<std::string> reported;
    for (const auto& line : log.lines) {
        // rfind with position 0 can match only at the start of the text, so this is a test for the
        // prefix.
        if (line.text.rfind("NewPanelReported: ", 0) == 0) reported.push_back(line.text);
    }
    // Comparing the whole list catches a missing report, a repeated one and a changed order; the
    // order is that of the panels in the template.
    EXPECT_EQ(reported,
              (std::vector<std::string>{"NewPanelReported: Menu", "NewPanelReported: Gameplay",
                                        "NewPanelReported: GameoverWin", "NewPanelReported: Settings"}));
    gui().ReportNewPanel(Panel("MenuPanel"));
    EXPECT_EQ(gui().allGuiPanels.size(), 4u) << "a panel is registered once";
    EXPECT_FALSE(ViewActive("MenuPanel"));
    EXPECT_EQ(View("MenuPanel").alpha, 0.0f);
    EXPECT_FALSE(View("MenuPanel").interactable);

    // A panel without a canvas group warns and ignores requests.
    auto& bare = world.CreateObject("Bare", &root->transform());
    // The warning comes while the component is being added, but registration waits for the next
    // frame, so an identifier set here is still in time for it.
    bare.AddComponent<GUIPanel>().nameID = PanelNameID::Pause;
    EXPECT_TRUE(log.Contains("GUI_Panel: CanvasGroup not found"));
    Frames(1);
    gui().OpenPanel(PanelNameID::Pause, true, false);
    Frames(1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(PanelSystemTest, TheHistoryFollowsOpensClosesAndBack) {
    Build();
    using Steps = std::function<void(GUISystem&)>;
    // One row of the table: steps run on a cleared history, followed by the history and current
    // panel they must leave.
    struct Case {
        const char* what;
        Steps steps;
        std::vector<PanelNameID> history;
        PanelNameID current;
    };
    using P = PanelNameID;
    // The second argument of OpenPanel decides whether the panel enters the history, the third
    // whether the other visible panels are hidden. No frame runs between the steps, so the rows
    // test the bookkeeping and not the fades.
    const Case cases[] = {
        {"Menu starts a fresh history",
         [](GUISystem& g) {
             // These two opens leave [Gameplay, GameoverWin]; opening Menu then replaces both
             // entries instead of becoming a third.
             g.OpenPanel(P::Gameplay, true, true);
             g.OpenPanel(P::GameoverWin, true, true);
             g.OpenPanel(P::Menu, true, true);
         },
         {P::Menu},
         P::Menu},
        {"an entry is appended even when it is already last",
         [](GUISystem& g) {
             g.OpenPanel(P::Menu, true, false);
             g.OpenPanel(P::Gameplay, true, false);
             g.OpenPanel(P::Gameplay, true, false);
         },
         {P::Menu, P::Gameplay, P::Gameplay},
         P::Gameplay},
        {"a pop-up stays out of the history",
         [](GUISystem& g) {
             g.OpenPanel(P::Menu, true, false);
             g.OpenPopup(P::Settings);
         },
         {P::Menu},
         P::Settings},
        {"closing names the entry under the last one current, and keeps a last entry of another panel",
         [](GUISystem& g) {
             g.OpenPanel(P::Menu, true, false);
             g.OpenPanel(P::Gameplay, true, false);
             // Settings becomes current without being recorded, so the history stays [Menu,
             // Gameplay]. The close that follows finds Gameplay last, not Settings, and removes
             // nothing, yet it still makes Menu current, the entry under the last.
             g.OpenPanel(P::Settings, false, false);
             g.ClosePanel(P::Settings, true);
         },
         {P::Menu, P::Gameplay},
         P::Menu},
        {"closing the last entry removes it",
         [](GUISystem& g) {
             // With [Menu, Gameplay] the closed panel is the last entry. Menu, the entry under it,
             // becomes current and Gameplay is dropped.
             g.OpenPanel(P::Menu, true, false);
             g.OpenPanel(P::Gameplay, true, false);
             g.ClosePanel(P::Gameplay, true);
         },
         {P::Menu},
         P::Menu},
        {"an identifier without a panel changes nothing",
         [](GUISystem& g) {
             // The template has no Pause panel. Both requests for it ask for a change of history,
             // and neither the list nor the current panel may move.
             g.OpenPanel(P::Gameplay, true, false);
             g.OpenPanel(P::Pause, true, true);
             g.ClosePanel(P::Pause, true);
         },
         {P::Gameplay},
         P::Gameplay},
        {"back with three entries reopens the middle one",
         [](GUISystem& g) {
             // Back drops GameoverWin and reopens Gameplay. The expected history holds Gameplay
             // once, so the reopening must not leave a second entry behind, although an ordinary
             // open appends one.
             g.OpenPanel(P::Menu, true, false);
             g.OpenPanel(P::Gameplay, true, false);
             g.OpenPanel(P::GameoverWin, true, false);
             g.OpenLastPanel();
         },
         {P::Menu, P::Gameplay},
         P::Gameplay},
        {"back with one entry opens Menu and empties the history",
         [](GUISystem& g) {
             g.OpenPanel(P::Gameplay, true, false);
             g.OpenLastPanel();
         },
         {},
         P::Menu},
        {"back with none opens Menu",
         [](GUISystem& g) {
             // Gameplay is opened unrecorded, so both back steps meet an empty history; the second
             // shows that repeating it stays at Menu.
             g.OpenPanel(P::Gameplay, false, false);
             g.OpenLastPanel();
             g.OpenLastPanel();
         },
         {},
         P::Menu},
    };
    for (const Case& c : cases) {
        // The rows share one world, so the history and the current panel are reset by hand;
        // entries left by one row would otherwise count in the next.
        gui().panelHistory.clear();
        gui().currentPanel = P::Menu;
        c.steps(gui());
        EXPECT_EQ(gui().panelHistory, c.history) << c.what;
        EXPECT_EQ(gui().currentPanel, c.current) << c.what;
        // The expected value is the second entry from the end, the single entry if there is one,
        // or Menu if there is none. For [Menu, Gameplay, Gameplay] that is index 1, Gameplay; for
        // [Menu, Gameplay] it is Menu.
        EXPECT_EQ(gui().GetLastFromHistory(), c.history.size() >= 2
                                                  ? c.history[c.history.size() - 2]
                                                  : (c.history.empty() ? P::Menu : c.history.front()))
            << c.what;
    }
}

TEST_F(PanelSystemTest, TheBackKeyReopensTheEntryUnderTheLastWithoutHidingIt) {
    Build();
    gui().OpenPanel(PanelNameID::Menu, true, true);
    gui().OpenPanel(PanelNameID::Gameplay, true, true);
    Seconds(1.0f);
    // Passing false for the third argument leaves Gameplay visible under the win panel. The
    // history is now [Menu, Gameplay, GameoverWin].
    gui().OpenPanel(PanelNameID::GameoverWin, true, false);
    Seconds(1.0f);
    // The win panel must be visible before the key press, or the later check that back hides
    // nothing would prove nothing.
    ASSERT_TRUE(Panel("WinPanel").isPanelVisible);

    world.input().QueueKeyDown("Escape");
    Frames(1);
    EXPECT_EQ(gui().panelHistory, (std::vector<PanelNameID>{PanelNameID::Menu, PanelNameID::Gameplay}));
    EXPECT_EQ(gui().currentPanel, PanelNameID::Gameplay);
    Seconds(1.0f);
    EXPECT_TRUE(Panel("WinPanel").isPanelVisible) << "back hides nothing";
    EXPECT_TRUE(Panel("GameplayPanel").IsPanelActiveAndVIsible());
}

// Stands outside the fixture because SetUp would write a configuration with the back key left on.
TEST(PanelSystemBackKey, IsIgnoredWhenTheConfigurationTurnsItOff) {
    testing_support::GameFolders folders{1};
    folders.content.Write("_Configuration/GUIConfiguration.json",
                          R"({"type": "GUIConfiguration", "physicalBackButtonEnable": false})");
    folders.content.Write("ui/panels.json", R"({"name": "GUI", "components": [{"type": "GUISystem"}],
        "children": [)" + PanelJson("MenuPanel", "Menu") +
                                                "]}");
    eng::World world;
    eng::SpawnTemplate(world, "ui/panels.json");
    world.Frame(kFrame);
    // One entry is enough to tell the outcomes apart: an obeyed back key would open Menu and empty
    // the history, so an unchanged list means the key was ignored.
    GUISystem::instance->panelHistory = {PanelNameID::Gameplay};
    world.input().QueueKeyDown("Escape");
    world.Frame(kFrame);
    EXPECT_EQ(GUISystem::instance->panelHistory, std::vector<PanelNameID>{PanelNameID::Gameplay});
    EXPECT_FALSE(GUISystem::instance->backButtonEnabled());
}

TEST_F(PanelSystemTest, AShowFadesInOnTheScreenTimeAndAHideFadesOutThenDeactivates) {
    Build();
    gui().OpenPanel(PanelNameID::Gameplay, true, false);
    EXPECT_TRUE(ViewActive("GameplayPanel"));
    EXPECT_EQ(calls, std::vector<std::string>{"PreShow GameplayPanel"});
    // Half of the 0.5 s show time, so alpha must lie strictly between its ends. The next step
    // brings the total to 0.51 s, just past the end of the fade.
    Seconds(0.25f);
    EXPECT_GT(View("GameplayPanel").alpha, 0.0f);
    EXPECT_LT(View("GameplayPanel").alpha, 1.0f);
    EXPECT_FALSE(Panel("GameplayPanel").isPanelVisible) << "not visible while the fade-in runs";
    EXPECT_FALSE(View("GameplayPanel").interactable);
    Seconds(0.26f);
    EXPECT_EQ(View("GameplayPanel").alpha, 1.0f);
    EXPECT_TRUE(Panel("GameplayPanel").isPanelVisible);
    EXPECT_TRUE(View("GameplayPanel").interactable);
    EXPECT_TRUE(Panel("GameplayPanel").IsPanelActiveAndVIsible());

    // Opening a panel that is fully shown runs no callbacks, but still does the rest.
    calls.clear();
    testing_support::LogCapture log;
    gui().OpenPanel(PanelNameID::Gameplay, true, false);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("Open Gameplay"));
    // The repeated open is recorded like the first, giving [Gameplay, Gameplay], even though the
    // panel was already on screen.
    EXPECT_EQ(gui().panelHistory.size(), 2u);

    gui().ClosePanel(PanelNameID::Gameplay, true);
    EXPECT_TRUE(log.Contains("Close Gameplay"));
    EXPECT_FALSE(View("GameplayPanel").interactable) << "interactable goes off at once";
    EXPECT_EQ(calls, std::vector<std::string>{"PreHide GameplayPanel"});
    // Half of the 0.3 s hide time; the 0.16 s further down takes the total to 0.31 s.
    Seconds(0.15f);
    EXPECT_TRUE(Panel("GameplayPanel").isPanelVisible) << "still visible while the fade-out runs";
    EXPECT_TRUE(ViewActive("GameplayPanel"));
    Seconds(0.16f);  // the screen hide time, 0.3 s
    EXPECT_EQ(View("GameplayPanel").alpha, 0.0f);
    EXPECT_FALSE(ViewActive("GameplayPanel"));
    EXPECT_FALSE(Panel("GameplayPanel").isPanelVisible);
    EXPECT_EQ(calls, (std::vector<std::string>{"PreHide GameplayPanel", "PostHide GameplayPanel"}));

    // Hiding a hidden panel does nothing.
    calls.clear();
    // Called on the panel itself, so the panel has to notice that it is already hidden, without
    // help from GUISystem.
    Panel("GameplayPanel").HidePanel();
    EXPECT_TRUE(calls.empty());
}

TEST_F(PanelSystemTest, APopUpFadesInOnThePopupTimeAndAPopPanelHidesWithinTheCall) {
    Build();
    gui().OpenPopup(PanelNameID::Settings);
    // Three times matter here: at 0.35 s the 0.4 s fade is still running, at 0.41 s the panel is
    // visible, and at 0.51 s the 0.5 s screen time has passed and it becomes interactable.
    Seconds(0.35f);
    EXPECT_FALSE(Panel("SettingsPanel").isPanelVisible);
    Seconds(0.06f);  // the pop-up show time, 0.4 s
    EXPECT_TRUE(Panel("SettingsPanel").isPanelVisible);
    EXPECT_FALSE(View("SettingsPanel").interactable) << "interactable after the screen time, for pop-ups too";
    Seconds(0.1f);
    EXPECT_TRUE(View("SettingsPanel").interactable);

    calls.clear();
    gui().ClosePopup(PanelNameID::Settings);
    // No frame runs between the close and this check, so both events and the deactivation must
    // happen inside the call; the configured 0.2 s hide time is not waited for.
    EXPECT_EQ(calls, (std::vector<std::string>{"PreHide SettingsPanel", "PostHide SettingsPanel"}));
    EXPECT_FALSE(ViewActive("SettingsPanel"));
    EXPECT_EQ(View("SettingsPanel").alpha, 0.0f);
}

TEST_F(PanelSystemTest, ClosingTheOthersSkipsAPanelStillFadingIn) {
    Build();
    gui().OpenPanel(PanelNameID::Menu, true, false);
    // Longer than the 0.5 s show time, so Menu counts as visible. Gameplay gets just 0.1 s before
    // the next open, so it does not count as visible yet and the hiding passes it over.
    Seconds(0.6f);
    gui().OpenPanel(PanelNameID::Gameplay, true, false);
    Seconds(0.1f);
    gui().OpenPanel(PanelNameID::GameoverWin, true, true);  // hides Menu, not the fading Gameplay
    Seconds(1.0f);
    EXPECT_FALSE(ViewActive("MenuPanel"));
    EXPECT_TRUE(Panel("GameplayPanel").IsPanelActiveAndVIsible());
    EXPECT_TRUE(Panel("WinPanel").IsPanelActiveAndVIsible());
}

TEST_F(PanelSystemTest, PanelsSharingAnIdentifierAreAllShownAndEachCounts) {
    Build();
    // A second registry removes itself with its object.
    world.CreateObject("SecondGUI").AddComponent<GUISystem>();
    Frames(1);
    EXPECT_FALSE(world.FindObject("SecondGUI"));
    EXPECT_EQ(GUISystem::instance.get(), root->Find<GUISystem>());

    auto& extra = world.CreateObject("ExtraGameplay", &root->transform());
    // The view is created before the GUIPanel is added, because the panel looks for its canvas
    // group as early as that; added the other way round, it would warn and ignore requests.
    world.CreateObject("View", &extra.transform()).AddComponent<eng::CanvasGroup>();
    extra.AddComponent<GUIPanel>().nameID = PanelNameID::Gameplay;
    Frames(1);
    testing_support::LogCapture log;
    gui().OpenPanel(PanelNameID::Gameplay, true, false);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const auto& l) { return l.text == "Open Gameplay"; }),
              2);
    // GUISystem handles the matching panels one by one, so a single request with two matches
    // writes two log lines and two history entries.
    EXPECT_EQ(gui().panelHistory, (std::vector<PanelNameID>{PanelNameID::Gameplay, PanelNameID::Gameplay}));
    Seconds(0.6f);
    EXPECT_TRUE(Panel("GameplayPanel").isPanelVisible);
    EXPECT_TRUE(extra.Find<GUIPanel>()->isPanelVisible);
}

TEST_F(PanelSystemTest, TheInputLockBlocksTapsForItsTimeWithoutBeingExtended) {
    Build();
    // A button on the canvas that counts its clicks.
    auto& buttonObject = world.CreateObject("Button", &root->transform());
    auto& rect = buttonObject.AddComponent<eng::UiRect>();
    rect.size = {400, 400};
    int clicks = 0;
    buttonObject.AddComponent<eng::Button>().onClick.AddListener([&] { ++clicks; });
    const glm::vec2 centre(540, 960);
    // A tap takes two frames, and the timing below has to count them.
    auto tap = [&] {
        world.input().QueuePointer(eng::Input::PointerEvent::Down, centre);
        Frames(1);
        world.input().QueuePointer(eng::Input::PointerEvent::Up, centre);
        Frames(1);
    };
    GUIEventSystemLock& lock = *GUIEventSystemLock::instance;
    const eng::UiInput& input = *root->transform().Find("EventSystem")->object().Find<eng::UiInput>();

    lock.LockForTime();
    EXPECT_TRUE(lock.locked);
    EXPECT_FALSE(input.enabled());
    tap();
    EXPECT_EQ(clicks, 0);
    // Together with the two frames of the tap this makes 0.1 s since the first lock. The steps
    // after the second call reach 0.19 s, still locked, and 0.21 s, unlocked; had that call
    // restarted the timer, the lock would hold until about 0.3 s.
    Seconds(0.1f - 2 * kFrame);
    lock.LockForTime();  // not extended
    Seconds(0.09f);
    EXPECT_TRUE(lock.locked);
    Seconds(0.02f);
    EXPECT_FALSE(lock.locked) << "unlocked lockTimer after the first call";
    EXPECT_TRUE(input.enabled());
    tap();
    EXPECT_EQ(clicks, 1);

    // A lock without a timer holds until unlocked; GUIPanel::ButtonOnClick locks for the time.
    lock.Lock();
    // Far longer than the timed lock lasts, so input that is still disabled shows that no timer is
    // running.
    Seconds(1.0f);
    EXPECT_FALSE(input.enabled());
    lock.Unlock();
    Panel("MenuPanel").ButtonOnClick();
    EXPECT_TRUE(lock.locked);
    Seconds(0.25f);
    EXPECT_FALSE(lock.locked);

    // A second lock removes itself.
    auto& other = world.CreateObject("OtherEventSystem");
    other.AddComponent<eng::UiInput>();
    other.AddComponent<GUIEventSystemLock>();
    Frames(1);
    EXPECT_FALSE(world.FindObject("OtherEventSystem"));
    EXPECT_EQ(GUIEventSystemLock::instance.get(), &lock);
}

}  // namespace
