// Template files: what loads, and that a file that does not load says where and why and
// leaves the scene as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/registry.h"
#include "engine/content/spawn.h"
#include "engine/content/template_builder.h"
#include "engine/scene/world.h"
#include "support/temp_folder.h"

namespace {

// Registers a small component with the content registry, writes JSON files to a temporary content
// folder and spawns them into a world. Good files are judged by the members they filled in, bad
// ones by the text, place or reason of the ContentError and by the world's object count. The
// fixture's registration has to run before any spawn, since files name the component and its
// fields by the registered strings. Tests that rewrite a file under the same name call
// Resources::UnloadAll between spawns, so that the new text is read.
enum class Flavour { Plain, Spicy };

}  // namespace

// Stands outside the unnamed namespace, which is closed and reopened around it. The order of the
// pairs is visible: the refusal of 'Sour' lists the names as "Plain, Spicy".
ENG_ENUM_NAMES(Flavour, {Flavour::Plain, "Plain"}, {Flavour::Spicy, "Spicy"})

namespace {

// Has one member for each kind of value the tests load: numbers, an enum, a vector, references,
// lists and a rotation. A field that a file leaves out keeps the initial value given here, which
// the row without a "turn" relies on.
class Dish : public eng::Component {
public:
    float weight = 1.0f;
    int count = 0;
    Flavour flavour = Flavour::Plain;
    glm::vec3 offset{0.0f};
    // Written in JSON as a path of object names, such as "Plate/Rim", and resolved to that
    // object's transform.
    eng::Ref<eng::Transform> garnish;
    // Also written as a path, but the object it finds must carry a Dish, or the file is refused.
    eng::Ref<Dish> sideDish;
    std::vector<std::string> names;
    // glm's constructor takes w first, so this is no rotation. The JSON array puts w last: the
    // same value is [0, 0, 0, 1] there.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<std::vector<float>> recorded;
};

class TemplateTest : public ::testing::Test {
protected:
    // gtest runs this before each test, while the registry is one shared instance, so the same
    // registration is repeated under the same name.
    void SetUp() override {
        eng::Registry::Instance()
            .Component<Dish>("Dish")
            .Field("weight", &Dish::weight)
            .Field("count", &Dish::count)
            .Field("flavour", &Dish::flavour)
            .Field("offset", &Dish::offset)
            .Field("garnish", &Dish::garnish)
            .Field("sideDish", &Dish::sideDish)
            .Field("names", &Dish::names)
            .Field("turn", &Dish::turn)
            .Field("recorded", &Dish::recorded);
    }
    testing_support::TempContent content;
    // Declared after the folder and therefore destroyed before it.
    eng::World world;
};

TEST_F(TemplateTest, FieldsReferencesIncludesAndTransformsLoad) {
    // "Leaf" is a child of this template's own root. The test spawns the file only as an include
    // of main.json, where the object is renamed to "Extra".
    content.Write("side.json", R"({"name": "Side", "components": [{"type": "Dish", "garnish": "Leaf"}],
                                   "children": [{"name": "Leaf"}]})");
    content.Write("main.json", R"({"name": "Main", "layer": "NoRays", "tag": "Food",
        "transform": {"position": [1, 2, 3], "rotation": [90, 0, 0], "scale": [2, 2, 2]},
        "components": [{"type": "Dish", "weight": 2.5, "count": 3, "flavour": "Spicy", "offset": [0, 1, 0],
                        "garnish": "Plate/Rim", "sideDish": "Extra", "names": ["a", "b"]}],
        "children": [{"name": "Plate", "children": [{"name": "Rim"}]},
                     {"template": "side.json", "name": "Extra", "transform": {"position": [0, 0, 1]}}]})");
    eng::SceneObject& root = eng::SpawnTemplate(world, "main.json");
    const Dish* dish = root.Find<Dish>();
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->weight, 2.5f);
    EXPECT_EQ(dish->count, 3);
    EXPECT_EQ(dish->flavour, Flavour::Spicy);
    EXPECT_EQ(dish->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dish->garnish.get(), root.transform().Find("Plate/Rim"));
    ASSERT_TRUE(dish->sideDish);
    EXPECT_EQ(dish->sideDish->object().name(), "Extra") << "the include's name override applies";
    EXPECT_EQ(dish->sideDish->garnish->object().name(), "Leaf") << "paths in an include are its own";
    // NoRays resolves to index 2 although the folder has no layers.json, so the name does not
    // depend on that file.
    EXPECT_EQ(root.layer(), 2);
    EXPECT_EQ(root.tag(), "Food");
    const glm::vec3 down = root.transform().forward();
    EXPECT_NEAR(down.y, -1.0f, 1e-5f) << "+90 degrees about x turns forward to point down";
    // Extra sits at (0, 0, 1) under the root. Scale 2 makes that (0, 0, 2), the turn about x
    // carries it to (0, -2, 0), and the root's y of 2 brings it back to 0.
    EXPECT_NEAR(root.transform().Find("Extra")->position().y, 2.0f - 2.0f, 1e-5f);
    EXPECT_TRUE(dish->enabled());

    content.Write("off.json",
                  R"({"name": "Off", "components": [{"type": "Dish", "enabled": false, "count": 2}]})");
    const Dish* off = eng::SpawnTemplate(world, "off.json").Find<Dish>();
    EXPECT_FALSE(off->enabled()) << "a component can be authored switched off";
    EXPECT_FALSE(off->isLive());
    EXPECT_EQ(off->count, 2);
}

// Each row replaces bad.json and compares the entire message, so a change of wording in the loader
// has to be matched here. The object count is taken around each spawn, because a file can fail
// after some of its nodes have already been read.
TEST_F(TemplateTest, AFileThatDoesNotLoadNamesFilePlaceAndReasonAndAddsNothing) {
    content.Write("inc.json", R"({"name": "Inc", "components": [{"type": "Dish", "weight": "heavy"}]})");
    content.Write("loop.json", R"({"name": "Loop", "children": [{"template": "loop.json"}]})");
    struct Case {
        const char* json;
        const char* expected;  // the whole error line, after "bad.json: "
    };
    // The large numbers fail at different stages. 1e400 does not fit a double, so parsing stops
    // there. 1e39 fits a double but not a float, whose largest value is about 3.4e38, and
    // 3000000000 is a whole number beyond a 32-bit int; both are refused when the field is filled.
    // In the sideDish row the path 'X' on object C finds C's sibling, so paths reach beyond the
    // component's own children.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Soup"}]})",
         "/components/0/type: unknown component type 'Soup'"},
        {R"({"components": [{"type": "Dish", "salt": 1}]})",
         "/components/0/salt: unknown field 'salt' of Dish"},
        // '/' and '~' in a key are escaped in the pointer, found while building and while parsing.
        {R"({"components": [{"type": "Dish", "salt/pepper~": 1}]})",
         "/components/0/salt~1pepper~0: unknown field 'salt/pepper~' of Dish"},
        {R"({"components": [{"type": "Dish", "a/b": 1e400}]})",
         "/components/0/a~1b: number overflow parsing '1e400'"},
        {R"({"components": [{"type": "Dish", "flavour": "Sour"}]})",
         "/components/0/flavour: 'Sour' is not one of Plain, Spicy"},
        {R"({"components": [{"type": "Dish", "count": 1.5}]})",
         "/components/0/count: expected a whole number, found the number 1.5"},
        {R"({"components": [{"type": "Dish", "garnish": "Nowhere"}]})",
         "/components/0/garnish: path 'Nowhere' resolves to no object"},
        {R"({"children": [{"name": "C", "components": [{"type": "Dish", "sideDish": "X"}]}, {"name": "X"}]})",
         "/children/0/components/0/sideDish: 'X' has no Dish component"},
        {R"({"children": [{"template": "missing.json"}]})",
         "/children/0/template: template file 'missing.json' does not exist"},
        {R"({"children": [{"template": "../etc/passwd"}]})",
         "/children/0/template: '../etc/passwd' must be a relative path inside the content folder (links "
         "included)"},
        {R"({"nmae": "typo"})", "/nmae: unknown key 'nmae' of an object node"},
        {R"({"layer": "Lava"})", "/layer: unknown layer 'Lava': the content folder has no layers.json"},
        {R"({"components": [{"type": "Dish", "enabled": "no"}]})",
         "/components/0/enabled: \"enabled\" is true or false"},
        {R"({"transform": {"position": [1, 2]}})",
         "/transform/position: expected an array of 3 numbers, found an array"},
        {R"({"name": "A", "components": [)", nullptr},
        // Numbers that do not fit, and values far beyond any plot.
        {R"({"components": [{"type": "Dish", "weight": 1e400}]})",
         "/components/0/weight: number overflow parsing '1e400'"},
        {R"({"children": [{}, {"transform": {"scale": [1, -1e999, 1]}}]})",
         "/children/1/transform/scale/1: number overflow parsing '-1e999'"},
        {R"({"components": [{"type": "Dish", "count": 3000000000}]})",
         "/components/0/count: the number 3000000000 is out of the range -2147483648 to 2147483647"},
        {R"({"components": [{"type": "Dish", "weight": 1e39}]})",
         "/components/0/weight: the number 1e+39 is too large"},
        {R"({"components": [{"type": "Dish", "offset": [0, 1e39, 0]}]})",
         "/components/0/offset/1: the number 1e+39 is too large"},
        {R"({"transform": {"position": [0, 2e6, 0]}})", "/transform/position/1: beyond 1000000"},
        {R"({"transform": {"scale": [1, 1, 0]}})", "/transform/scale/2: a scale of 0 flattens the object"},
        {R"({"children": [{"template": "outside/x.json"}]})",
         "/children/0/template: 'outside/x.json' must be a relative path inside the content folder (links "
         "included)"},
        {R"({"children": [{"template": "linked.json"}]})",
         "/children/0/template: 'linked.json' must be a relative path inside the content folder (links "
         "included)"},
    };
    // A link inside the content folder to a file outside it; a chain of includes too long.
    const testing_support::TempFolder elsewhere;
    // A valid template, so the rows that reach it through a link can only be refused for where it
    // lies, not for what it holds.
    elsewhere.Write("x.json", R"({"name": "Outside"})");
    std::filesystem::create_directory_symlink(elsewhere.path(), content.path() + "/outside");
    // A file of the folder that is itself a link to a file outside: its folder is inside.
    std::filesystem::create_symlink(elsewhere.path() + "/x.json", content.path() + "/linked.json");
    // chain_0 includes chain_1 and so on up to chain_20: 20 includes in a row, past the limit of
    // 16.
    for (int i = 0; i < 20; ++i) {
        content.Write("chain_" + std::to_string(i) + ".json",
                      R"({"children": [{"template": "chain_)" + std::to_string(i + 1) + R"(.json"}]})");
    }
    // The last link is a valid empty object, which leaves the depth as the only reason to refuse
    // the chain.
    content.Write("chain_20.json", "{}");
    for (const Case& c : cases) {
        content.Write("bad.json", c.json);
        // bad.json was written again under the same name; what was read for the previous row must
        // not answer for this one.
        eng::Resources::UnloadAll();
        const std::size_t before = world.objectCount();
        try {
            eng::SpawnTemplate(world, "bad.json");
            ADD_FAILURE() << "loaded: " << c.json;
            // Skips the count check below, which would report the same row a second time once its
            // objects are in the world.
            continue;
        } catch (const eng::ContentError& e) {
            if (c.expected != nullptr) {
                EXPECT_EQ(std::string(e.what()), std::string("bad.json: ") + c.expected);
            } else {
                // The row cut off in the middle of its array has no expected text; only the file
                // name is checked, not the parser's wording.
                EXPECT_EQ(e.file(), "bad.json") << e.what();
            }
        }
        EXPECT_EQ(world.objectCount(), before) << "nothing half-loaded: " << c.json;
    }
    try {
        eng::SpawnTemplate(world, "chain_0.json");
        ADD_FAILURE() << "a chain of 20 includes loaded";
    } catch (const eng::ContentError& e) {
        EXPECT_EQ(e.reason(), "templates include each other more than 16 deep") << e.what();
    }
    EXPECT_THROW(eng::SpawnTemplate(world, "inc.json"), eng::ContentError);
    try {
        eng::SpawnTemplate(world, "loop.json");
        ADD_FAILURE() << "an include cycle loaded";
    } catch (const eng::ContentError& e) {
        // A cycle has a message of its own, distinct from the one for a chain that is merely too
        // deep.
        EXPECT_NE(std::string(e.what()).find("includes itself"), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(TemplateTest, LimitsRefuseFilesTooDeepOrTooBigWithThePlace) {
    // Wraps an empty object `depth` times, giving depth + 1 objects on one path: nested(2) is a
    // root, its child and a grandchild.
    const auto nested = [](int depth) {
        std::string text = "{}";
        for (int i = 0; i < depth; ++i) text = R"({"children": [)" + text + "]}";
        return text;
    };
    // The first child is written here and the loop adds kMaxObjects more, so the children alone
    // are one over the limit, before the root is counted.
    std::string many = R"({"children": [{})";
    for (std::size_t i = 1; i <= eng::TemplateBuilder::kMaxObjects; ++i) many += ", {}";
    many += "]}";
    // One component here plus kMaxComponents from the loop: exactly one too many.
    std::string crowded = R"({"components": [{"type": "Dish"})";
    for (std::size_t i = 1; i <= eng::TemplateBuilder::kMaxComponents; ++i)
        crowded += R"(, {"type": "Dish"})";
    crowded += "]}";
    struct Case {
        std::string json;
        std::string reason;
    };
    // The reasons spell the limits out as digits, so changing a constant in TemplateBuilder means
    // changing its row too.
    const Case cases[] = {
        {nested(10'000), "objects nest more than 64 deep"},
        {many, "more than 20000 objects in one template or scene"},
        {crowded, "more than 50000 components in one template or scene"},
    };
    for (const Case& c : cases) {
        content.Write("big.json", c.json);
        eng::Resources::UnloadAll();
        try {
            eng::SpawnTemplate(world, "big.json");
            ADD_FAILURE() << "loaded: " << c.reason;
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_NE(e.place(), "") << e.what();
        }
        EXPECT_EQ(world.objectCount(), 0u);
    }
    // kMaxDepth - 1 wraps around the innermost object make exactly kMaxDepth levels: 63 wraps for
    // a limit of 64.
    content.Write("deep.json", nested(eng::TemplateBuilder::kMaxDepth - 1));
    EXPECT_NO_THROW(eng::SpawnTemplate(world, "deep.json")) << "the limit itself loads";
}

TEST_F(TemplateTest, ASyntaxErrorNamesItsLineAndColumnOnce) {
    content.Write("bad.json", "{\n  \"name\": \"A\",\n  \"children\": [}\n");
    try {
        eng::SpawnTemplate(world, "bad.json");
        ADD_FAILURE() << "loaded";
    } catch (const eng::ContentError& e) {
        const std::string line = e.what();
        // The third line is two spaces, "children" in quotes up to column 12, a colon, a space,
        // '[' in column 15 and the stray '}' in column 16.
        EXPECT_EQ(e.place(), "line 3, column 16") << line;
        // Searches for a second "line" after the first "column", which would mean the position was
        // printed twice.
        EXPECT_EQ(line.find("line", line.find("column")), std::string::npos) << line;
    }
    // A file that is a folder is not read as one.
    std::filesystem::create_directory(content.path() + "/folder.json");
    try {
        eng::SpawnTemplate(world, "folder.json");
        ADD_FAILURE() << "loaded";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(e.reason().find("not a regular file"), std::string::npos) << e.what();
    }
}

TEST_F(TemplateTest, ASceneReplacesAllButKeptObjects) {
    content.Write(
        "a.json",
        R"({"objects": [{"name": "One"}, {"name": "Two", "components": [{"type": "Dish", "garnish": "One"}]}]})");
    content.Write("b.json", R"({"objects": [{"name": "Three"}]})");
    eng::LoadScene(world, "a.json");
    // The path joins two top-level objects of the scene, neither of which is the other's parent.
    EXPECT_EQ(world.FindObject("Two")->Find<Dish>()->garnish.get(), &world.FindObject("One")->transform());
    // b.json does not mention One, so only this call can explain its presence after the next load.
    world.KeepAcrossScenes(*world.FindObject("One"));
    eng::LoadScene(world, "b.json");
    EXPECT_NE(world.FindObject("One"), nullptr);
    EXPECT_EQ(world.FindObject("Two"), nullptr);
    EXPECT_NE(world.FindObject("Three"), nullptr);
    content.Write("c.json", R"({"objects": [{"name": "Four", "components": [{"type": "Nope"}]}]})");
    // The unknown component has to be found before the current scene's objects are removed, or
    // Three would be gone.
    EXPECT_THROW(eng::LoadScene(world, "c.json"), eng::ContentError);
    EXPECT_NE(world.FindObject("Three"), nullptr) << "a scene that does not load leaves the current one";
}

TEST_F(TemplateTest, RotationsLoadNormalisedAndAnOptionalListTellsNullFromEmpty) {
    struct Case {
        const char* fields;
        glm::quat turn;
        std::optional<std::vector<float>> recorded;
    };
    // Files give [x, y, z, w] and glm::quat takes (w, x, y, z). [0, 0, 0, 2] has length 2 and
    // becomes w = 1; [0, 3, 0, 0] becomes y = 1, the third argument.
    const Case cases[] = {
        {R"("turn": [0, 0, 0, 2], "recorded": null)", glm::quat(1, 0, 0, 0), std::nullopt},
        {R"("turn": [0, 3, 0, 0], "recorded": [])", glm::quat(0, 0, 1, 0), std::vector<float>{}},
        {R"("recorded": [0.5])", glm::quat(1, 0, 0, 0), std::vector<float>{0.5f}},
    };
    for (const Case& c : cases) {
        content.Write("dish.json", std::string(R"({"components": [{"type": "Dish", )") + c.fields + "}]}");
        eng::SceneObject& dish = eng::SpawnTemplate(world, "dish.json");
        EXPECT_EQ(dish.Find<Dish>()->turn, c.turn) << c.fields;
        EXPECT_EQ(dish.Find<Dish>()->recorded, c.recorded) << c.fields;
        eng::Resources::UnloadAll();
    }
    // All four parts are 0, so there is no length to divide by and the file is refused instead.
    content.Write("bad.json", R"({"components": [{"type": "Dish", "turn": [0, 0, 0, 0]}]})");
    try {
        eng::SpawnTemplate(world, "bad.json");
        ADD_FAILURE() << "a zero rotation loaded";
    } catch (const eng::ContentError& e) {
        EXPECT_EQ(e.reason(), "a rotation [x, y, z, w] needs a non-zero length") << e.what();
    }
}

}  // namespace
