// Buttons bound in content: the click list calls the named methods, and a list that names
// something that does not exist is refused with file, place and reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/spawn.h"
#include "engine/register_engine.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "support/temp_folder.h"

namespace {

// Spawns templates from JSON text in a temporary content folder and checks how a button's click
// list is bound and run. Component and method names in the JSON are matched against the registry
// filled in SetUp, and the called methods write into this one shared list, which gives the order
// of calls. The list is static, so it outlives a test and has to be cleared before each. One test
// clicks a valid button; the other expects each faulty entry to be refused while the template
// loads.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Door : public eng::Component {
public:
    void Open() { Calls().push_back("Open " + object().name()); }
    // Throws without recording anything, so the test can see whether the calls after it still run.
    void Slam() { throw std::runtime_error("the door is stuck"); }
};

class ButtonContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        eng::RegisterEngineTypes();
        // The strings given here are the ones the JSON uses under "type", "component" and
        // "method".
        eng::Registry::Instance()
            .Component<Door>("Door")
            .Method("Open", &Door::Open)
            .Method("Slam", &Door::Slam);
    }
    testing_support::TempContent content;
    eng::World world;
};

TEST_F(ButtonContentTest, ClickRunsTheBoundCallsInOrderThenCodeListeners) {
    content.Write("ui.json", R"({"name": "Root", "components": [{"type": "Door"}],
        "children": [{"name": "Front", "components": [{"type": "Door"}]},
                     {"name": "Button", "components": [{"type": "Button", "onClick": [
                         {"target": "Front", "component": "Door", "method": "Open"},
                         {"target": "Front", "component": "Door", "method": "Slam"},
                         {"target": ".", "component": "Door", "method": "Open"}]}]}]})");
    // Targets are resolved from the template's root, not from the button: "." reaches Root, and
    // "Front" is a sibling of the button.
    eng::SceneObject& root = eng::SpawnTemplate(world, "ui.json");
    auto& button = *root.transform().Find("Button")->object().Find<eng::Button>();
    button.onClick.AddListener([] { Calls().push_back("code"); });

    EXPECT_TRUE(button.Click());
    // The throwing Slam leaves no entry. The listener added in code comes after the calls bound in
    // content.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Open Front", "Open Root", "code"}))
        << "a call that throws is logged and does not stop the others";

    // A destroyed target is skipped; a non-interactable button does not click at all.
    Calls().clear();
    // Destroyed at once because no frame runs before the next click. Both calls aimed at Front
    // drop out, and the one on Root remains.
    world.DestroyAtOnce(root.transform().Find("Front")->object());
    button.Click();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Open Root", "code"}));
    Calls().clear();
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ButtonContentTest, ABadCallIsOneContentError) {
    struct Case {
        const char* call;
        const char* expected;  // after "bad.json: /children/0/components/0/onClick/0"
    };
    // The expected text continues the path of the list entry, so it names the faulty key first. A
    // missing target has no key to point at, so that text starts with the colon.
    const Case cases[] = {
        {R"({"target": ".", "component": "Door", "method": "Close"})", "/method: Door has no method 'Close'"},
        {R"({"target": ".", "component": "Window", "method": "Open"})",
         "/component: unknown component type 'Window'"},
        {R"({"target": "Nowhere", "component": "Door", "method": "Open"})",
         "/target: path 'Nowhere' resolves to no object"},
        {R"({"target": "B", "component": "Door", "method": "Open"})", "/target: 'B' has no Door component"},
        {R"({"component": "Door", "method": "Open"})", ": a call needs \"target\""},
        {R"({"target": ".", "component": "Door", "method": "Open", "args": 1})",
         "/args: unknown key 'args' of a call"},
    };
    for (const Case& c : cases) {
        // The entry under test becomes the first call of the first component of the first child,
        // which gives the path /children/0/components/0/onClick/0. Only Root has a Door, so a
        // target of "B" exists but lacks the component.
        content.Write("bad.json", std::string(R"({"name": "Root", "components": [{"type": "Door"}],
            "children": [{"name": "B", "components": [{"type": "Button", "onClick": [)") +
                                      c.call + "]}]}]}");
        // Each case writes the same file name, so content loaded for the case before must be
        // dropped first.
        eng::Resources::UnloadAll();
        try {
            eng::SpawnTemplate(world, "bad.json");
            // Reached only when the spawn did not throw, which means the faulty entry was
            // accepted.
            ADD_FAILURE() << "loaded: " << c.call;
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("bad.json: /children/0/components/0/onClick/0") + c.expected);
        }
    }
    // The world is shared by the cases, so an object left behind by a refused spawn in any of them
    // would be counted here.
    EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
