// migrate: old names of content become the current ones, in place, every other byte of a file
// left as it was; a second run changes nothing, and a file that is not JSON is left alone.
#include "author/migrate_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// Opens in binary mode so that line ends come back byte for byte: the tests compare whole files,
// and text mode may turn \r\n into \n on some platforms. A file that can't be opened reads as an
// empty string rather than as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the command in process with string streams in place of the console. Both out strings are
// overwritten, not appended to, so a test can pass the same pair again and see the last run alone.
// If the command throws, they keep their earlier text.
int Migrate(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o;
    std::ostringstream e;
    const int status = RunMigrateCommand(args, o, e);
    if (out != nullptr) *out = o.str();
    if (err != nullptr) *err = e.str();
    return status;
}

TEST(MigrateTest, RenamesOnlyTheOldNamesOfEachOwnerAndKeepsTheLayout) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
    };
    // The same word can be old for one owner and current for another: "spring" becomes "stiffness"
    // inside a hinge's struct but stays on a SpringJoint, and "pivot" changes on UiRect but not on
    // Drunk. The hinge case uses escaped literals so that its tab, double spaces and mixed line
    // ends show. In the last case "emitter" is already current, yet the old name inside it must
    // still be found.
    const Case cases[] = {
        {"a body's fields and its locks, on one line",
         R"({"type": "RigidBody", "mass": 50, "useGravity": false, "constraints": "FreezeAll"})",
         R"({"type": "RigidBody", "mass": 50, "affectedByGravity": false, "locks": "LockAll"})"},
        {"a hinge's spring struct, but not a spring joint's own spring",
         "{ \"components\": [\n"
         "    { \"type\": \"HingeJoint\", \"connectedBody\": \"..\",\n"
         "      \"useSpring\": true, \"spring\": {\"spring\": 5, \"damper\": 1, \"targetPosition\": 30} },\n"
         "    {\"type\": \"SpringJoint\",\t\"spring\": 8,  \"damper\" : 0.5, \"tolerance\": 0.01}\r\n"
         "] }\n",
         "{ \"components\": [\n"
         "    { \"type\": \"HingeJoint\", \"attachedBody\": \"..\",\n"
         "      \"sprung\": true, \"spring\": {\"stiffness\": 5, \"damping\": 1, \"targetAngle\": 30} },\n"
         "    {\"type\": \"SpringJoint\",\t\"spring\": 8,  \"damper\" : 0.5, \"slack\": 0.01}\r\n"
         "] }\n"},
        {"nested structs and layer names anywhere; a name of another type stays",
         R"({"layer": "Ignore Raycast", "components": [
  {"type": "ParticleSystem", "startSpeed": 2, "emission": {"rateOverTime": 4, "burstCount": 1}},
  {"type": "UiRect", "pivot": [0, 1], "sizeDelta": [10, 10]},
  {"type": "Drunk", "pivot": 1, "LayerMask": ["Default", "Ignore Raycast"]}]})",
         R"({"layer": "NoRays", "components": [
  {"type": "ParticleSystem", "speed": 2, "emitter": {"perSecond": 4, "burst": 1}},
  {"type": "UiRect", "origin": [0, 1], "size": [10, 10]},
  {"type": "Drunk", "pivot": 1, "LayerMask": ["Default", "NoRays"]}]})"},
        {"an animation track's property", R"({"tracks": [{"property": "anchoredPosition", "keys": []}]})",
         R"({"tracks": [{"property": "offset", "keys": []}]})"},
        {"a file half migrated",
         R"({"type": "ParticleSystem", "emitter": {"rateOverTime": 4}, "maxParticles": 9})",
         R"({"type": "ParticleSystem", "emitter": {"perSecond": 4}, "capacity": 9})"},
    };
    for (const Case& c : cases) {
        // An empty owner list means no filter; the check after the loop passes one.
        const MigratedText once = MigrateText(c.before, {});
        EXPECT_EQ(once.text, c.after) << c.what;
        // Feeds the real output back in, not c.after, so the second run is tested on what the
        // first one wrote.
        const MigratedText twice = MigrateText(once.text, {});
        EXPECT_EQ(twice.renamed, 0) << c.what << ": a second run changes nothing";
        EXPECT_EQ(twice.text, once.text) << c.what;
    }
    // With only "layer" named, the layer value changes while isKinematic stays, though the folder
    // test shows it is an old name of RigidBody.
    EXPECT_EQ(
        MigrateText(R"({"type": "RigidBody", "isKinematic": true, "layer": "Ignore Raycast"})", {"layer"})
            .text,
        R"({"type": "RigidBody", "isKinematic": true, "layer": "NoRays"})")
        << "--only keeps to the owners it names";
}

TEST(MigrateTest, RewritesAFolderInPlaceAndLeavesWhatIsNotJsonAlone) {
    const testing_support::TempFolder folder;
    folder.Write("props/car.json",
                 "{\n  \"components\": [{ \"type\": \"RigidBody\", \"isKinematic\": true }]\n}\n");
    // Holds current names only, so it counts as a file seen but not as one to change.
    folder.Write("ui/new.json", R"({"type": "UiRect", "offset": [1, 2]})");
    // Cut off after the colon: it contains an old name but can't be parsed, so it must survive
    // untouched.
    folder.Write("props/broken.json", R"({"type": "RigidBody", "isKinematic": )");
    folder.Write("script.jsonl", R"({"isKinematic": true})");

    std::string out;
    std::string err;
    // Has to come before the real run, while car.json still holds its old name.
    EXPECT_EQ(Migrate({folder.path(), "--check"}, &out, &err), 1) << "--check: a file would change";
    EXPECT_NE(ReadFile(folder / "props/car.json").find("isKinematic"), std::string::npos)
        << "--check writes nothing";

    // One bad file makes the status 1 but doesn't stop the others: car.json is rewritten in this
    // same run.
    EXPECT_EQ(Migrate({folder.path()}, &out, &err), 1) << "the broken file is a failure";
    EXPECT_EQ(ReadFile(folder / "props/car.json"),
              "{\n  \"components\": [{ \"type\": \"RigidBody\", \"kinematic\": true }]\n}\n");
    EXPECT_EQ(ReadFile(folder / "props/broken.json"), R"({"type": "RigidBody", "isKinematic": )");
    EXPECT_EQ(ReadFile(folder / "script.jsonl"), R"({"isKinematic": true})")
        << "only .json files are content";
    EXPECT_NE(out.find("props/car.json: 1 name renamed"), std::string::npos) << out;
    EXPECT_NE(err.find("props/broken.json: line 1: "), std::string::npos) << err;
    EXPECT_NE(err.find("left as it is"), std::string::npos) << err;

    // With the broken file gone nothing is left to fail, so the status can be 0. The two files
    // counted are car.json and new.json; script.jsonl is not among them.
    std::filesystem::remove(folder / "props/broken.json");
    EXPECT_EQ(Migrate({folder.path(), "--check"}, &out, &err), 0) << out << err;
    EXPECT_NE(out.find("2 files, 0 would change"), std::string::npos) << out;
}

TEST(MigrateTest, BadArgumentsAreRefused) {
    const testing_support::TempFolder folder;
    folder.Write("a.json", "{}");
    // In turn: no folder, a file where a folder belongs, --only without its value, an unknown
    // option, and a second plain argument. The file holds valid JSON, so its content is no reason
    // for the refusal.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {folder / "a.json"},
                                               {folder.path(), "--only"},
                                               {folder.path(), "--fast"},
                                               {folder.path(), "x"}}) {
        // Bad usage is an exception, not a status. The label tests for empty first because back()
        // on an empty vector is undefined.
        EXPECT_THROW(Migrate(args), std::invalid_argument) << (args.empty() ? "" : args.back());
    }
}

}  // namespace
