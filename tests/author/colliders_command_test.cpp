// The authoring tool's colliders command: it rebuilds the collider children of a file's
// MeshColliderCreators and changes nothing else of the file, says when a file is out of date,
// refuses what it cannot do with one line, and keeps the shipped content in step.
#include "author/colliders_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/geometry/mesh_holder.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "game/authoring/mesh_collider_creator.h"
#include "game/register_game.h"
#include "support/frames.h"
#include "support/temp_folder.h"

namespace {

// Hand-written, in its own order and spacing: all of it must survive a rebuild.
constexpr const char* kGarden = R"({
  "name": "Garden",
  "components": [
    { "type": "ShapeCreator", "allowMultipleShapes": true,
      "shapes": [
        { "points": [[0, 0, 0], [4, 0, 0], [4, 0, 3], [0, 0, 3]] },
        { "points": [[1, 0, 1], [2, 0, 1], [2, 0, 2], [1, 0, 2]] }
      ] }
  ],
  "children": [
    {
      "name": "Bed",
      "transform": { "position": [0, 0, 0] },
      "components": [
        { "type": "MeshColliderCreator", "height": 0.25, "colliderLayer": ["Bump"],
          "collMaterial": [0.2, 0.7, 0.3, 0.5] }
      ]
    },
    {   "name":"Shed",  "components": [ { "type": "BoxCollider" } ] }
  ]
}
)";

// The same shape as in the tests of the other commands, but status starts at 0 here, so it means
// nothing until Colliders has filled it in.
struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the command inside the test process. Status 0 means done or up to date, 1 that --check
// found the file out of date, and 2 that the command could not do what was asked.
CommandRun Colliders(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    CommandRun run;
    run.status = RunCollidersCommand(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A file that can't be opened reads as an empty string, so write the file before relying on a
// comparison with it.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CollidersCommandTest : public ::testing::Test {
protected:
    // Each test gets its own small content folder. The layer table has to name "Bump", the layer
    // that the Bed's creator asks for; its number 8 is what the ray tests below use as their mask.
    CollidersCommandTest() {
        content.Write("layers.json", R"({"0": "Default", "8": "Bump"})");
        content.Write("plots/garden.json", kGarden);
        garden = content / "plots/garden.json";
    }

    testing_support::TempFolder content;
    std::string garden;
};

TEST_F(CollidersCommandTest, RebuildsTheCollidersAndLeavesTheRestOfTheFileAsItWas) {
    const CommandRun first = Colliders({garden});
    ASSERT_EQ(first.status, 0) << first.err;
    // Only the Bed carries a MeshColliderCreator, so one object is rebuilt, though the file holds
    // three.
    EXPECT_EQ(first.out, garden + ": rebuilt the colliders of 1 object\n");
    const std::string rebuilt = Read(garden);

    // Only an insertion after the Bed's last member: the text before and after it is untouched.
    const std::string original = kGarden;
    // The offset just past the bracket that closes the Bed's components, which is where the new
    // member must begin.
    const std::size_t at = original.find("0.5] }\n      ]") + std::string("0.5] }\n      ]").size();
    // The sizes are unsigned, so if the file had not grown, the subtractions below would wrap
    // round to huge values.
    ASSERT_GT(rebuilt.size(), original.size());
    EXPECT_EQ(rebuilt.substr(0, at), original.substr(0, at));
    // Compares the tails, counted from the end. If the original had 700 bytes, the rebuilt file
    // 1000 and at were 500, the last 200 bytes must match, and the 300 bytes from 500 on are the
    // insertion.
    EXPECT_EQ(rebuilt.substr(rebuilt.size() - (original.size() - at)), original.substr(at));
    const std::string inserted = rebuilt.substr(at, rebuilt.size() - original.size());
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test. The leading comma continues the Bed's member list, and the indent follows the
    // file's own.
    EXPECT_EQ(inserted.rfind(",\n      \"children\": [\n        {\n          \"name\": \"Collider_0\",\n", 0),
              0u)
        << inserted;
    EXPECT_NE(inserted.find("\n            { \"type\": \"RigidBody\", \"kinematic\": true }\n"),
              std::string::npos)
        << inserted;

    const auto json = nlohmann::json::parse(rebuilt);
    const auto& collider = json["children"][0]["children"][0];
    EXPECT_EQ(collider["layer"], "Bump");
    EXPECT_EQ(collider["components"][0]["meshName"], "GrassMeshCollider");
    // Four corners of the outline and four of the hole make 8 points, each present at the bottom
    // and at the top: 16.
    EXPECT_EQ(collider["components"][0]["vertices"].size(), 16u) << "a square with a square hole, raised";
    // The renderer is there to hold the color, which is the creator's collMaterial, and stays
    // disabled. The collider after it uses the renderer's mesh, so the vertices are written once.
    EXPECT_EQ(collider["components"][1], nlohmann::json::parse(R"({"type": "MeshRenderer", "enabled": false,
                                                                   "color": [0.2, 0.7, 0.3, 0.5]})"));
    EXPECT_EQ(collider["components"][2],
              nlohmann::json::parse(R"({"type": "MeshCollider", "useRendererMesh": true})"));

    // A second run finds nothing to do and leaves the bytes alone.
    const CommandRun second = Colliders({garden});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, garden + ": colliders up to date\n");
    EXPECT_EQ(Read(garden), rebuilt);
    EXPECT_EQ(Colliders({garden, "--check"}).status, 0);
}

TEST_F(CollidersCommandTest, TheWrittenCollidersLoadAndCollideWherePlayLoadsThem) {
    ASSERT_EQ(Colliders({garden}).status, 0);
    // Needed before the spawn, since the template contains component types that belong to the
    // game, such as MeshColliderCreator.
    RegisterGameTypes();
    // Play loads from a separate folder, given copies of the layer table and the rebuilt file, so
    // the colliders must work from what was written to disk alone.
    testing_support::TempContent play;
    play.Write("layers.json", Read(content / "layers.json"));
    play.Write("garden.json", Read(garden));
    eng::World world;
    eng::SceneObject& root = eng::SpawnTemplate(world, "garden.json");
    // Find gives null when the path is missing, so the result is tested before it is dereferenced,
    // and the ASSERT below ends the test in that case.
    eng::SceneObject* collider = root.transform().Find("Bed/Collider_0") != nullptr
                                     ? &root.transform().Find("Bed/Collider_0")->object()
                                     : nullptr;
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->Find<eng::MeshHolder>()->sharedMesh()->name(), "GrassMeshCollider");
    testing_support::RunFrames(world, 2);
    eng::RayHit hit;
    // Falls from y = 5 at (3.5, 2.5), inside the 4 by 3 outline and clear of the hole, which spans
    // 1 to 2 on both axes. The mask 1 << 8 lets only layer 8, Bump, be hit. The hit must lie at
    // 0.25, the creator's height, and the second ray goes down the middle of the hole.
    ASSERT_TRUE(eng::Physics::CastRay({3.5f, 5, 2.5f}, {0, -1, 0}, hit, 10.0f, 1 << 8));
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-4f);
    EXPECT_FALSE(eng::Physics::CastRay({1.5f, 5, 1.5f}, {0, -1, 0}, hit, 10.0f, 1 << 8)) << "the hole";
}

TEST_F(CollidersCommandTest, CheckSaysWhenTheOutlinesChangedAndWritesNothing) {
    ASSERT_EQ(Colliders({garden}).status, 0);
    std::string moved = Read(garden);
    // Replaces the 9 characters of one outline corner, moving it from x = 4 to x = 5. The first
    // match is the right one because the ShapeCreator stands before the children, and so before
    // the generated vertices.
    moved.replace(moved.find("[4, 0, 3]"), 9, "[5, 0, 3]");
    content.Write("plots/garden.json", moved);

    const CommandRun check = Colliders({garden, "--check"});
    // Out of date is 1, distinct from the 2 of a refusal, so a script can tell stale colliders
    // from a file that can't be processed.
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, garden + ": colliders out of date; run: tidyplot-author colliders " + garden + "\n");
    EXPECT_EQ(Read(garden), moved);

    // Outlines all gone: the children become an empty list, and that is up to date too.
    std::string cleared = moved;
    const std::size_t shapes = cleared.find("\"shapes\": [");
    // Cuts from the "shapes" key through its closing bracket. The search text matches that bracket
    // alone, because the line after it is indented by just two spaces; the + 1 includes the
    // bracket in the cut.
    cleared.replace(shapes, cleared.find("] }\n  ]") + 1 - shapes, "\"shapes\": []");
    content.Write("plots/garden.json", cleared);
    ASSERT_EQ(Colliders({garden}).status, 0);
    // The member stays as an empty list and isn't removed, so the old colliders are gone while the
    // key remains.
    EXPECT_EQ(nlohmann::json::parse(Read(garden))["children"][0]["children"], nlohmann::json::array());
    EXPECT_EQ(Colliders({garden, "--check"}).status, 0);
}

TEST_F(CollidersCommandTest, ScenesAndAssets) {
    // A scene has a list of objects where a template has one root. The outline sits on Yard and
    // the creator on its child, so the shapes are found through the parent, and the empty children
    // list already in the file is filled in place.
    content.Write("scenes/yard.json", R"({"objects": [
        {"name": "Sun"},
        {"name": "Yard", "components": [{"type": "ShapeCreator", "shapes": [{"points": [[0, 0, 0], [1, 0, 0], [0, 0, 1]]}]}],
         "children": [{"name": "Colliders", "components": [{"type": "MeshColliderCreator"}], "children": []}]}]})");
    const std::string scene = content / "scenes/yard.json";
    ASSERT_EQ(Colliders({scene}).status, 0);
    EXPECT_EQ(nlohmann::json::parse(Read(scene))["objects"][1]["children"][0]["children"].size(), 1u);
    EXPECT_EQ(Colliders({scene, "--check"}).status, 0);

    // An asset has no object tree to rebuild, and that counts as up to date. The garden it names
    // has no colliders yet in this test, so the status of 0 also shows that the reference isn't
    // followed.
    content.Write("levels/level_0.json", R"({"type": "LevelSO", "plotPrefab": "plots/garden.json"})");
    const CommandRun asset = Colliders({content / "levels/level_0.json", "--check"});
    EXPECT_EQ(asset.status, 0) << asset.err;
}

TEST_F(CollidersCommandTest, WhatItCannotDoIsOneLine) {
    // The stray brace is the 16th character of the second line, the place that the expected
    // message gives.
    content.Write("plots/broken.json", "{\"name\": \"Broken\",\n  \"children\": [}\n");
    content.Write("plots/unknown.json", R"({"name": "U", "components": [{"type": "Sprinkler"}]})");
    content.Write(
        "plots/orphan.json",
        R"({"name": "O", "children": [{"name": "Bed", "components": [{"type": "MeshColliderCreator"}]}]})");
    content.Write("props/fence.json", R"({"name": "Fence", "children": [{"name": "Post"}]})");
    // The fence brings a child, Post, from its own template. A rebuild replaces the children of
    // the creator's object, so it would lose the Post; hence the refusal.
    content.Write("plots/included.json", R"({"name": "I", "components": [{"type": "ShapeCreator"}],
        "children": [{"template": "props/fence.json", "components": [{"type": "MeshColliderCreator"}]}]})");
    // A bad argument reads as the tool's other argument errors do: one line, the tool's name first.
    const std::string usage = "usage: tidyplot-author colliders FILE [--check]\n";
    // The messages are complete, with the path as it was passed in. Argument errors start with the
    // tool's name, errors about a file with that file's path.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "tidyplot-author: colliders: no FILE given; " + usage},
        {{"--fix"}, "tidyplot-author: colliders: unknown option '--fix'; " + usage},
        {{garden, garden}, "tidyplot-author: colliders: one FILE only; " + usage},
        {{content / "plots/none.json"}, content / "plots/none.json" + ": no such file\n"},
        {{content / "plots/broken.json"},
         content / "plots/broken.json" +
             ": line 2, column 16: parse error: syntax error while parsing value - unexpected '}'; "
             "expected '[', '{', or a literal\n"},
        {{content / "plots/unknown.json"},
         content / "plots/unknown.json" + ": /components/0/type: unknown component type 'Sprinkler'\n"},
        {{content / "plots/orphan.json", "--check"},
         content / "plots/orphan.json" +
             ": /children/0: MeshColliderCreator on 'Bed': no ShapeCreator on the object or its parents; the "
             "colliders are left as they are\n"},
        {{content / "plots/included.json"},
         content / "plots/included.json" + ": /children/0: a MeshColliderCreator's object includes a "
                                           "template with children, which rebuilding "
                                           "its colliders would destroy\n"},
    };
    for (const auto& c : cases) {
        const CommandRun run = Colliders(c.args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // The underscore matters: the file does contain "MeshColliderCreator", but only generated
    // children have names with "Collider_".
    EXPECT_EQ(Read(content / "plots/orphan.json").find("Collider_"), std::string::npos);
}

// Runs on the source tree itself, which is possible because --check writes nothing. After an edit
// to a shipped outline this fails until the colliders command has been run on that file.
TEST(CollidersCommandShippedTest, EveryShippedTemplateIsUpToDateAndAPlotUsesOutlineColliders) {
    const std::filesystem::path folder = std::filesystem::path(TIDY_SOURCE_DIR) / "content";
    int checked = 0;
    int plotsWithOutlines = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Takes in every JSON file, including levels, configurations and the layer table, so the
        // command has to accept files without any creator.
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const CommandRun run = Colliders({entry.path().string(), "--check"});
        EXPECT_EQ(run.status, 0) << run.err;
        ++checked;
        const std::string text = Read(entry.path().string());
        // A plot counts only if it has both a creator and a generated child, as a creator whose
        // outlines are empty is up to date too but collides with nothing.
        if (entry.path().parent_path().filename() == "plots" &&
            text.find("\"MeshColliderCreator\"") != std::string::npos &&
            text.find("\"Collider_0\"") != std::string::npos) {
            ++plotsWithOutlines;
        }
    }
    // Keeps the loop from passing without having looked at much, for example if the templates were
    // moved elsewhere.
    EXPECT_GT(checked, 20);
    EXPECT_GE(plotsWithOutlines, 1);
}

}  // namespace
