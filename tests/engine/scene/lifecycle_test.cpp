// The component lifecycle and the frame loop's order, as later game code relies on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/content/spawn.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Records every lifecycle call as "name.Call".
class Recorder : public eng::Component {
public:
    // A template sets this field before OnCreate runs, so spawned recorders log their own id from
    // the first call on.
    std::string id = "r";
    void OnCreate() override { Events().push_back(id + ".OnCreate"); }
    void OnEnabled() override { Events().push_back(id + ".OnEnabled"); }
    void OnFirstFrame() override { Events().push_back(id + ".OnFirstFrame"); }
    void OnFrame() override { Events().push_back(id + ".OnFrame"); }
    void OnAfterFrame() override { Events().push_back(id + ".OnAfterFrame"); }
    void OnFixedStep() override { Events().push_back(id + ".OnFixedStep"); }
    void OnDisabled() override { Events().push_back(id + ".OnDisabled"); }
    void OnDestroyed() override { Events().push_back(id + ".OnDestroyed"); }
    void OnAppPause(bool paused) override { Events().push_back(id + (paused ? ".Pause" : ".Resume")); }
    void OnAppQuit() override { Events().push_back(id + ".Quit"); }
};

// SetUp calls this for every test, so the registry has to accept the same name repeatedly. The two
// strings are the type and field names that the JSON template in the spawn test uses.
void RegisterRecorder() {
    eng::Registry::Instance().Component<Recorder>("Recorder").Field("id", &Recorder::id);
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        Events().clear();
    }
    eng::World world;
};

// On an active object OnCreate and OnEnabled run inside AddComponent and are logged as "r". On an
// inactive one they wait for activation and carry the given id, which the activation test relies
// on.
Recorder& AddRecorder(eng::SceneObject& object, const std::string& id) {
    auto& r = object.AddComponent<Recorder>();
    r.id = id;  // OnCreate already ran with the default id; tests that care reset Events()
    return r;
}

TEST_F(LifecycleTest, OrderOfCallsFromCreationToDestruction) {
    auto& object = world.CreateObject("A");
    AddRecorder(object, "a");
    Events().clear();
    world.Frame(0.02f);  // one fixed step, before the component has started
    world.Frame(0.02f);  // one fixed step
    // Destroy only marks the object: the list below has no OnDisabled yet, and the next frame
    // still runs OnFrame and OnAfterFrame before it tears the object down.
    world.Destroy(object);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.OnFirstFrame", "a.OnFrame", "a.OnAfterFrame",
                                                  "a.OnFixedStep", "a.OnFrame", "a.OnAfterFrame"}))
        << "OnFixedStep waits for OnFirstFrame; the first frame's fixed step ran before OnFirstFrame";
    Events().clear();
    world.Frame(0.01f);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"a.OnFrame", "a.OnAfterFrame", "a.OnDisabled", "a.OnDestroyed"}));
}

TEST_F(LifecycleTest, ActivationRunsOnCreateOnceAndOnEnabledEachTime) {
    auto& parent = world.CreateObject("P");
    // The parent is switched off before the child exists, so the recorder is added inside an
    // inactive tree and nothing runs yet.
    parent.Switch(false);
    auto& child = world.CreateObject("C", &parent.transform());
    AddRecorder(child, "c");
    EXPECT_TRUE(Events().empty()) << "no OnCreate while the parent is inactive";
    // The first switch on gives OnCreate and OnEnabled, the switch off gives OnDisabled, and the
    // second switch on gives OnEnabled alone.
    parent.Switch(true);
    parent.Switch(false);
    parent.Switch(true);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"c.OnCreate", "c.OnEnabled", "c.OnDisabled", "c.OnEnabled"}));
    Events().clear();
    // OnDisabled comes from this call itself. The component has never had a frame, so the frame
    // below would log OnFirstFrame if disabled components were not skipped.
    child.Find<Recorder>()->SetEnabled(false);
    world.Frame(1.0f / 60);
    EXPECT_EQ(Events(), (std::vector<std::string>{"c.OnDisabled"}))
        << "a disabled component gets no OnFirstFrame/OnFrame";
}

TEST_F(LifecycleTest, EndOfFrameDestructionKeepsTheObjectUntilTheFrameEnds) {
    auto& object = world.CreateObject("Doomed");
    // The object, its component and its transform are each watched through a Ref, since all three
    // have to go when the object does.
    eng::Ref<eng::SceneObject> ref(object);
    eng::Ref<Recorder> recorder(AddRecorder(object, "d"));
    eng::Ref<eng::Transform> transform(object.transform());
    world.Destroy(object);
    EXPECT_TRUE(ref) << "Destroy waits for the end of the frame";
    // This is the last use of the plain reference: it dangles once the frame below has run, and
    // from then on only the Refs may be asked.
    EXPECT_TRUE(object.isDestroying());
    world.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recorder);
    EXPECT_FALSE(transform);
    // An emptied Ref remembers that it once had a target, which tells it apart from one that was
    // never assigned.
    EXPECT_TRUE(ref.WasDestroyed());
    EXPECT_THROW(ref->name(), eng::EmptyRefError);
    EXPECT_EQ(world.FindObject("Doomed"), nullptr);
}

TEST_F(LifecycleTest, DestroyAtOnceTakesTheSubtreeAtOnce) {
    auto& parent = world.CreateObject("P");
    auto& child = world.CreateObject("C", &parent.transform());
    AddRecorder(parent, "p");
    AddRecorder(child, "c");
    Events().clear();
    eng::Ref<eng::SceneObject> childRef(child);
    // The subtree is walked twice, parent first each time: both OnDisabled calls come before the
    // first OnDestroyed. No frame is needed, and the Ref to the child is already empty when the
    // call returns.
    world.DestroyAtOnce(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"p.OnDisabled", "c.OnDisabled", "p.OnDestroyed", "c.OnDestroyed"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

// Throws in OnFrame, or dereferences an empty Ref.
class Faulty : public eng::Component {
public:
    eng::Ref<eng::SceneObject> target;
    // The test leaves target unassigned, so this dereference throws in the middle of the frame.
    void OnFrame() override { target->SetName("x"); }
};

TEST_F(LifecycleTest, AnErrorInOneCallbackIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> errors;
    // The sink writes to errors by reference, so errors is declared first and outlives it.
    eng::ScopedLogSink sink([&](eng::LogLevel level, const std::string& text) {
        if (level == eng::LogLevel::Error) errors.push_back(text);
    });
    auto& object = world.CreateObject("A");
    object.AddComponent<Faulty>();
    // Added behind the faulty component, this recorder gets its OnFrame later in the same frame.
    // An exception that escaped the loop would leave its calls out of the log.
    AddRecorder(object, "after");
    Events().clear();
    world.Frame(1.0f / 60);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("never assigned"), std::string::npos) << errors[0];
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"after.OnFirstFrame", "after.OnFrame", "after.OnAfterFrame"}));
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveEnabledComponents) {
    auto& on = world.CreateObject("On");
    AddRecorder(on, "on");
    auto& off = world.CreateObject("Off");
    AddRecorder(off, "off");
    off.Switch(false);
    // Drops the creation calls and also the OnDisabled that switching off has just logged.
    Events().clear();
    world.SendAppPause(true);
    world.SendAppQuit();
    EXPECT_EQ(Events(), (std::vector<std::string>{"on.Pause", "on.Quit"}));
}

TEST_F(LifecycleTest, WhileTheApplicationIsPausedFramesRunButNeitherClockAdvances) {
    auto& object = world.CreateObject("A");
    AddRecorder(object, "a");
    testing_support::LogCapture log;
    // A frame before the pause lets the recorder have its OnFirstFrame. Without it, the missing
    // OnFixedStep calls below could simply mean that the component had not started.
    world.Frame(eng::World::kHeadlessFrameTime);
    const double gameTime = world.clock().gameTime();
    const double realTime = world.clock().realTime();
    world.SendAppPause(true);
    world.SendAppPause(true);  // a second notice changes nothing and says nothing
    Events().clear();
    for (int i = 0; i < 30; ++i) world.Frame(eng::World::kHeadlessFrameTime);
    EXPECT_EQ(world.clock().gameTime(), gameTime);
    EXPECT_EQ(world.clock().realTime(), realTime);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "a.OnFixedStep"), 0) << "physics waits too";
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "a.OnFrame"), 30) << "the screen stays alive";
    world.SendAppPause(false);
    world.Frame(eng::World::kHeadlessFrameTime);
    // Only the one frame after resuming is added; the 30 paused frames are not made up for.
    EXPECT_DOUBLE_EQ(world.clock().realTime(), realTime + eng::World::kHeadlessFrameTime);
    std::vector<std::string> texts;
    for (const auto& line : log.lines) texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Application paused", "Application resumed"}));
}

TEST_F(LifecycleTest, LookUpsOnChildrenAndParents) {
    auto& root = world.CreateObject("Root");
    auto& a = world.CreateObject("A", &root.transform());
    auto& a1 = world.CreateObject("A1", &a.transform());
    auto& b = world.CreateObject("B", &root.transform());
    AddRecorder(a1, "a1");
    AddRecorder(b, "b");
    a.Switch(false);
    // A1 comes before B in the tree but sits under the inactive A, so the plain search passes over
    // it and returns B's recorder. Passing true includes inactive objects, and A1's is then found
    // first.
    EXPECT_EQ(root.FindInTree<Recorder>(), b.Find<Recorder>());
    EXPECT_EQ(root.FindInTree<Recorder>(true), a1.Find<Recorder>());
    EXPECT_EQ(root.FindAllInTree<Recorder>(true).size(), 2u);
    // The search upward starts at the object itself and finds its recorder even though the object
    // is inactive.
    EXPECT_EQ(a1.FindInAncestors<Recorder>(), a1.Find<Recorder>());
    // The path is relative to the transform asked, so it leaves out Root, and it leads through
    // inactive objects too.
    EXPECT_EQ(root.transform().Find("A/A1"), &a1.transform());
    EXPECT_EQ(world.FindInScene<Recorder>(), b.Find<Recorder>());
    EXPECT_EQ(world.FindAllInScene<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, SpawnRunsOnCreateAndOnEnabledDepthFirstBeforeReturning) {
    testing_support::TempContent content;
    content.Write("t.json", R"({"name": "Root", "components": [{"type": "Recorder", "id": "root"}],
        "children": [
          {"name": "A", "components": [{"type": "Recorder", "id": "a"}],
           "children": [{"name": "A1", "components": [{"type": "Recorder", "id": "a1"}]}]},
          {"name": "Hidden", "active": false, "components": [{"type": "Recorder", "id": "hidden"}]},
          {"name": "B", "components": [{"type": "Recorder", "id": "b"}]}]})");
    eng::SceneObject& root = eng::SpawnTemplate(world, "t.json");
    // The log is not cleared after spawning, because the spawn's own calls are what is tested.
    // Each object gets both calls before its children get theirs, and the inactive one gets none.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"root.OnCreate", "root.OnEnabled", "a.OnCreate", "a.OnEnabled",
                                        "a1.OnCreate", "a1.OnEnabled", "b.OnCreate", "b.OnEnabled"}));
    // A, Hidden and B are the children: the inactive object is still built, and A1 counts under A.
    EXPECT_EQ(root.transform().childCount(), 3);
}

}  // namespace

namespace {

// A hook that a derived type inherits from its own base, not from Component, still runs: the
// frame loop calls each hook on the components whose type has it.
class TicksAfterFrame : public eng::Component {
public:
    void OnAfterFrame() override { Events().push_back("base.OnAfterFrame"); }
};
// Only the fixed step is declared here. A hook mask that looked no further than the type's own
// members would miss the inherited OnAfterFrame.
class InheritsTheTick : public TicksAfterFrame {
public:
    void OnFixedStep() override { Events().push_back("derived.OnFixedStep"); }
};
class HasNoHooks : public eng::Component {};
class HearsTriggers : public eng::Component {
public:
    // The empty body is enough: overriding the hook is what puts it in the mask.
    void OnTriggerBegin(eng::Collider& /*other*/) override {}
};

TEST_F(LifecycleTest, EachPerFrameHookReachesTheTypesThatHaveIt) {
    // The masks are worked out from the types at compile time, so a wrong one stops the build
    // before any test runs.
    static_assert(eng::FrameHooksOf<HasNoHooks>() == 0);
    static_assert(eng::FrameHooksOf<HearsTriggers>() == eng::frame_hooks::kPhysicsMessages,
                  "physics messages reach only the types that handle them");
    static_assert(eng::FrameHooksOf<InheritsTheTick>() ==
                  (eng::frame_hooks::kAfterFrame | eng::frame_hooks::kFixedStep));
    auto& object = world.CreateObject("A");
    object.AddComponent<HasNoHooks>();
    object.AddComponent<InheritsTheTick>();
    // A component attached without its type known gets every hook.
    object.AttachComponent(std::make_unique<Recorder>());
    // This frame gets the components started, since OnFixedStep reaches only those that have had
    // their first frame. The log is then cleared to look at an ordinary frame.
    world.Frame(0.02f);
    Events().clear();
    world.Frame(0.02f);
    // The hooks run phase by phase: fixed step, frame, after frame. Within a phase the components
    // keep the order in which they were attached, so the derived type comes before the recorder.
    EXPECT_EQ(Events(), (std::vector<std::string>{"derived.OnFixedStep", "r.OnFixedStep", "r.OnFrame",
                                                  "base.OnAfterFrame", "r.OnAfterFrame"}));
}

// Enables another recorder (by id) in its OnFirstFrame.
class Enabler : public eng::Component {
public:
    // Not owned. Null means there is nothing to enable; otherwise the target must still exist when
    // this component has its first frame.
    Recorder* target = nullptr;
    void OnFirstFrame() override {
        Events().push_back("enabler.OnFirstFrame");
        if (target != nullptr) target->SetEnabled(true);
    }
};

TEST_F(LifecycleTest, FirstFramesRunInRegistrationOrderAsOneWalkWould) {
    // Registered in this order: early (disabled), the enabler, late (disabled). The enabler's
    // first frame enables `late`, still ahead of the walk: it starts in the same frame.
    auto& object = world.CreateObject("A");
    Recorder& early = AddRecorder(object, "early");
    early.SetEnabled(false);
    Enabler& enabler = object.AddComponent<Enabler>();
    Recorder& late = AddRecorder(object, "late");
    late.SetEnabled(false);
    enabler.target = &late;
    Events().clear();
    world.Frame(0.02f);
    const auto& events = Events();
    const auto at = [&events](const std::string& e) { return std::find(events.begin(), events.end(), e); };
    // Absent events are found at end(), which lies behind every real entry, so without this check
    // the next comparison would pass even if `late` had never started.
    ASSERT_NE(at("late.OnFirstFrame"), events.end());
    EXPECT_LT(at("enabler.OnFirstFrame"), at("late.OnFirstFrame"));
    EXPECT_LT(at("late.OnFirstFrame"), at("late.OnFrame"));
    EXPECT_EQ(at("early.OnFirstFrame"), events.end());

    // Behind the walk: enabled from the enabler's first frame, a component registered earlier
    // waits for the next frame, and its OnFrame waits with it.
    world.DestroyAtOnce(object);
    auto& second = world.CreateObject("B");
    Recorder& behind = AddRecorder(second, "behind");
    behind.SetEnabled(false);
    // Here the target was added before its enabler, so the walk has already gone past it when it
    // is enabled.
    second.AddComponent<Enabler>().target = &behind;
    Events().clear();
    world.Frame(0.02f);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "behind.OnFirstFrame"), 0);
    // An OnFrame here would mean that the component was updated before it had started.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "behind.OnFrame"), 0);
    Events().clear();
    world.Frame(0.02f);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "behind.OnFirstFrame"), 1);

    // Enabled many frames later, disabled again before its frame came, enabled once more: one
    // first frame, when it is first live in a frame.
    auto& third = world.CreateObject("C");
    Recorder& later = AddRecorder(third, "later");
    later.SetEnabled(false);
    // Frames that pass while the component is disabled must not use up its first frame.
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    later.SetEnabled(true);
    later.SetEnabled(false);
    // Enabling and disabling between two frames must leave no start behind for this frame to run.
    world.Frame(0.02f);
    later.SetEnabled(true);
    // Clearing here does not hide a start that came too early: the count of first frames below
    // would then be 0 instead of 1.
    Events().clear();
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "later.OnFirstFrame"), 1);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "later.OnFrame"), 2);
}

}  // namespace
