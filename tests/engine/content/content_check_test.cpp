// Checking content without building it: the check refuses what building refuses, in the same
// words, reaches what templates and assets name, reports every fault once and stays linear
// where building would not.
#include "engine/content/content_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/registry.h"
#include "engine/content/template_builder.h"
#include "engine/scene/world.h"
#include "support/temp_folder.h"

namespace {

class Pot : public eng::Component {
public:
    float litres = 1.0f;
    eng::Ref<eng::Transform> handle;
    eng::Ref<Pot> lid;
    eng::TemplateRef spill;  // spawned when it tips over
};

class Lid : public Pot {};

class Kitchen : public eng::Asset {
public:
    std::vector<eng::TemplateRef> pots;
    eng::Ref<Kitchen> annex;
};

class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Registry& r = eng::Registry::Instance();
        r.Component<Pot>("Pot")
            .Field("litres", &Pot::litres)
            .Field("handle", &Pot::handle)
            .Field("lid", &Pot::lid)
            .Field("spill", &Pot::spill);
        r.Component<Lid>("Lid").Field("litres", &Lid::litres);
        r.Asset<Kitchen>("Kitchen").Field("pots", &Kitchen::pots).Field("annex", &Kitchen::annex);
    }

    std::vector<std::string> Lines(const eng::ContentCheck& check) const {
        std::vector<std::string> lines;
        for (const auto& e : check.errors()) lines.push_back(e.what());
        return lines;
    }

    // The first error building the file gives, or "" when it builds.
    std::string BuildError(const std::string& path) {
        try {
            eng::TemplateBuilder(world).BuildTemplate(path);
        } catch (const eng::ContentError& e) {
            return e.what();
        }
        return "";
    }

    testing_support::TempContent content;
    eng::World world;
};

TEST_F(ContentCheckTest, RefusesWhatBuildingRefusesInTheSameWords) {
    content.Write("pan.json", R"({"name": "Pan", "children": [{"name": "Grip"}, {"name": "Cover",
                                   "components": [{"type": "Lid"}]}]})");
    const std::string cases[] = {
        R"({"name": "P", "colour": "red"})",
        R"({"name": "P", "layer": "Kitchen"})",
        R"({"name": "P", "transform": {"position": [0, 1e7, 0]}})",
        R"({"name": "P", "transform": {"scale": [1, 0, 1]}})",
        R"({"components": [{"type": "Kettle"}]})",
        R"({"components": [{"type": "Pot", "litres": "two"}]})",
        R"({"components": [{"type": "Pot", "volume": 2}]})",
        R"({"components": [{"type": "Pot", "handle": "Nowhere"}]})",
        R"({"components": [{"type": "Pot", "handle": "Pan/Nowhere"}], "children": [{"template": "pan.json"}]})",
        R"({"components": [{"type": "Pot", "lid": "Pan/Grip"}], "children": [{"template": "pan.json"}]})",
        R"({"components": [{"type": "Pot", "spill": "spill.json"}]})",
        R"({"children": [{"template": "missing.json"}]})",
        R"({"children": [{"template": "../outside.json"}]})",
        R"({"children": [{"template": "case.json"}]})",
        R"({"children": 3})",
    };
    for (const std::string& text : cases) {
        content.Write("case.json", text);
        eng::Resources::UnloadAll();
        const std::string built = BuildError("case.json");
        ASSERT_FALSE(built.empty()) << text;
        eng::Resources::UnloadAll();
        eng::ContentCheck check;
        check.CheckTemplate("case.json", eng::LoadContext{"case.json", "", nullptr, nullptr});
        EXPECT_EQ(Lines(check), std::vector<std::string>{built}) << text;
    }

    // References into an included file, to a component of a derived type, and to the root.
    content.Write("case.json", R"({"components": [{"type": "Pot", "handle": "Pan/Grip", "lid": "Pan/Cover"},
                                                  {"type": "Pot", "lid": "."}],
                                   "children": [{"template": "pan.json"}]})");
    eng::Resources::UnloadAll();
    EXPECT_EQ(BuildError("case.json"), "");
    eng::ContentCheck check;
    const eng::OutlineNode* root =
        check.CheckTemplate("case.json", eng::LoadContext{"case.json", "", nullptr, nullptr});
    EXPECT_TRUE(check.errors().empty()) << Lines(check).front();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->HasInTree<Lid>());
    EXPECT_FALSE(root->children.front()->Has<Pot>());
}

TEST_F(ContentCheckTest, ReportsEveryFaultOnceInTheFileThatHoldsIt) {
    // The broken pan is included twice and named by a kitchen; its fault is one line. The
    // reference into it is not judged (it may lie in the part that failed); the other file's
    // own faults are listed too, each component on its own.
    content.Write("pan.json", R"({"name": "Pan", "components": [{"type": "Pot", "litres": true}],
                                   "children": [{"name": "Grip", "layer": 99}]})");
    content.Write("stove.json", R"({"name": "Stove",
        "components": [{"type": "Pot", "handle": "Pan/Grip"}, {"type": "Pot", "litres": "x"},
                       {"type": "Pot", "handle": "Shelf"}],
        "children": [{"template": "pan.json"}, {"template": "pan.json", "name": "Pan2"}]})");
    content.Write("kitchen.json", R"({"type": "Kitchen", "pots": ["pan.json", "stove.json"]})");
    eng::ContentCheck check;
    check.CheckAsset("kitchen.json", eng::LoadContext{"kitchen.json", "", nullptr, nullptr});
    EXPECT_EQ(Lines(check), (std::vector<std::string>{
                                "pan.json: /components/0/litres: expected a number, found true",
                                "pan.json: /children/0/layer: layer numbers go from 0 to 31",
                                "stove.json: /components/1/litres: expected a number, found the string \"x\"",
                                "stove.json: /components/2/handle: path 'Shelf' resolves to no object",
                            }));
    EXPECT_EQ(check.templateCount(), 2u);
}

TEST_F(ContentCheckTest, ReachesTheTemplatesThatAssetsAndComponentsName) {
    // Only the annex names the pot, and only the pot's component names the spill.
    content.Write("spill.json", R"({"name": "Spill", "components": [{"type": "Pot", "handle": "Puddle"}]})");
    content.Write("pot.json", R"({"name": "Pot", "components": [{"type": "Pot", "spill": "spill.json"}]})");
    content.Write("annex.json", R"({"type": "Kitchen", "pots": ["pot.json"]})");
    content.Write("kitchen.json", R"({"type": "Kitchen", "annex": "annex.json"})");
    eng::ContentCheck check;
    check.CheckAsset("kitchen.json", eng::LoadContext{"kitchen.json", "", nullptr, nullptr});
    EXPECT_EQ(Lines(check), std::vector<std::string>{
                                "spill.json: /components/0/handle: path 'Puddle' resolves to no object"});
    EXPECT_EQ(check.assetCount(), 2u);
    EXPECT_EQ(check.templateCount(), 2u);
}

TEST_F(ContentCheckTest, ScenePathsStartWithARootAndIncludedFilesKeepTheirOwnRoots) {
    content.Write("pan.json", R"({"name": "Pan", "components": [{"type": "Pot", "handle": "Grip"}],
                                   "children": [{"name": "Grip"}]})");
    content.Write("scene.json", R"({"objects": [
        {"name": "Hob", "children": [{"template": "pan.json"}]},
        {"name": "Cook", "components": [{"type": "Pot", "handle": "Hob/Pan/Grip"}, {"type": "Pot", "handle": "Grip"}]}]})");
    eng::ContentCheck check;
    check.CheckScene("scene.json");
    EXPECT_EQ(Lines(check),
              std::vector<std::string>{
                  "scene.json: /objects/1/components/1/handle: path 'Grip' resolves to no object"});
}

// "d7.json": appended piece by piece, since GCC 12 warns falsely (-Wrestrict) on a literal
// added to std::to_string's result in an optimised build.
std::string FileName(const char* stem, int n) {
    std::string file = stem;
    file += std::to_string(n);
    file += ".json";
    return file;
}

TEST_F(ContentCheckTest, LimitsAreSummedOverIncludesWithoutExpandingThem) {
    // Each file includes the next twice: 2^24 objects if built. The check reads 25 files.
    for (int i = 0; i < 24; ++i) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "d" + std::to_string(...).
        const auto name = [](int n) {
            std::string file = "d";
            file += std::to_string(n);
            file += ".json";
            return file;
        };
        const std::string next = name(i + 1);
        content.Write(name(i),
                      R"({"children": [{"template": ")" + next + R"("}, {"template": ")" + next + R"("}]})");
    }
    content.Write("d24.json", R"({"name": "Leaf"})");
    eng::ContentCheck check;
    check.CheckTemplate("d10.json", eng::LoadContext{"d10.json", "", nullptr, nullptr});
    ASSERT_EQ(check.errors().size(), 1u) << Lines(check).back();
    EXPECT_EQ(check.errors().front().reason(), "more than 20000 objects in one template or scene");
    EXPECT_EQ(check.templateCount(), 15u);

    // A chain of includes longer than building allows, and a file that includes itself.
    for (int i = 0; i < 30; ++i) {
        content.Write(FileName("c", i), R"({"children": [{"template": ")" + FileName("c", i + 1) + R"("}]})");
    }
    content.Write("c30.json", R"({"children": [{"template": "c0.json"}]})");
    eng::ContentCheck chain;
    chain.CheckTemplate("c0.json", eng::LoadContext{"c0.json", "", nullptr, nullptr});
    ASSERT_EQ(chain.errors().size(), 1u);
    EXPECT_EQ(chain.errors().front().what(),
              std::string("c16.json: /children/0/template: templates include each other more than 16 deep"));
    EXPECT_EQ(BuildError("c0.json"), chain.errors().front().what());

    content.Write("loop.json", R"({"children": [{"children": [{"template": "loop.json"}]}]})");
    eng::ContentCheck loop;
    loop.CheckTemplate("loop.json", eng::LoadContext{"loop.json", "", nullptr, nullptr});
    EXPECT_EQ(Lines(loop), std::vector<std::string>{BuildError("loop.json")});
}

TEST_F(ContentCheckTest, AReferenceThroughObjectsOfOneNameRepeatedByIncludesIsJudgedOnce) {
    // Each file holds 16 children of one name, each including the next: 16^10 ways down to a
    // path that resolves nowhere at its end. Each (object, rest of the path) is tried once.
    for (int i = 0; i < 10; ++i) {
        std::string children;
        for (int k = 0; k < 16; ++k) {
            children +=
                std::string(k == 0 ? "" : ", ") + R"({"template": ")" + FileName("n", i + 1) + R"("})";
        }
        content.Write(FileName("n", i), R"({"name": "N", "children": [)" + children + "]}");
    }
    content.Write("n10.json", R"({"name": "N"})");
    std::string path;
    for (int i = 0; i < 10; ++i) path += "N/";
    path += "Handle";
    content.Write("top.json", R"({"components": [{"type": "Pot", "handle": ")" + path +
                                  R"("}], "children": [{"template": "n0.json"}]})");
    eng::ContentCheck check;
    check.CheckTemplate("top.json", eng::LoadContext{"top.json", "", nullptr, nullptr});
    // (The tree is also far too big to build, which is said too.)
    ASSERT_FALSE(check.errors().empty());
    EXPECT_EQ(Lines(check).back(),
              "top.json: /components/0/handle: path '" + path + "' resolves to no object");
}

}  // namespace
