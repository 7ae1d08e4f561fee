// The authoring tool: check names every broken file of a content folder with its place and
// reason, copy-components writes the copied components into a template and leaves the rest of
// its text alone, and bad arguments are one line and exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "author/check_command.h"
#include "author/copy_components_command.h"
#include "author/json_text_patch.h"
#include "support/temp_folder.h"

namespace {

// Built when the program starts, before a test body runs, from a path the build passes in as
// TIDY_TESTS_DIR. Tests that write take a copy of a fixture first.
const std::string kFixtures = std::string(TIDY_TESTS_DIR) + "/author/fixtures";

// Binary mode keeps the bytes as they are on disk, which the exact comparisons below depend on. A
// file that can't be opened gives an empty string, not a failure, so a missing file shows up as a
// mismatch in the caller's expectation.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line breaks are dropped and a final one adds no empty line: "a\nb\n" gives two lines, and
// empty text gives none. The counts below rely on this when they take the last line for the
// summary.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The -1 is none of the statuses the tests expect (0, 1 or 2), so a run that never got as far as a
// real exit status can't pass for one.
struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Calls a command's function inside the test process, with string streams in place of the console,
// so that what goes to out and what goes to err can be checked apart. Argument handling done by
// the executable around the commands is not covered here; RunAuthor is for that.
CommandRun RunCommand(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
                      const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.status = command(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The executable itself, for its exit status and what it prints on stderr.
CommandRun RunAuthor(const std::string& args, const testing_support::TempFolder& scratch) {
    // Each run in the same scratch folder writes this same file, and the shell's 2> empties it
    // first, so the text read back belongs to the latest run alone.
    const std::string errFile = scratch / "stderr.txt";
    // The arguments travel as one string that the shell splits at spaces, so an empty string means
    // no arguments at all. Standard output is thrown away, which is why out stays empty in the
    // result.
    const int raw =
        std::system((std::string(TIDYPLOT_AUTHOR_EXE) + " " + args + " >/dev/null 2>" + errFile).c_str());
    CommandRun run;
    // std::system returns a wait status, not the exit status: on Linux an exit with 2 arrives as
    // 512 and has to be unpacked. A process ended by a signal has no exit status and is reported
    // as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadFile(errFile);
    return run;
}

// Runs the check over a damaged copy of the shipped content, then over the shipped content itself,
// so both the findings and the absence of false alarms are pinned.
TEST(AuthorCheck, NamesEveryBrokenFileWithItsPointerAndReasonAtOnce) {
    testing_support::TempFolder scratch;
    const std::string content = scratch / "content";
    // The whole content folder is copied, as the broken files only make sense among the real ones
    // that include them. The shipped folder itself is only read.
    std::filesystem::copy(std::string(TIDY_SOURCE_DIR) + "/content", content,
                          std::filesystem::copy_options::recursive);
    // Broken files over the real ones: a prop the plots include, an effect only play spawns, a
    // template nothing reaches, and one cut off half-way.
    std::filesystem::copy(
        kFixtures + "/broken", content,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);

    // The folder is the command's only argument. Status 1 means that the check ran and found
    // errors; 2 is kept for bad arguments, as the command line test at the end shows.
    const CommandRun run = RunCommand(RunCheckCommand, {content});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = LinesOf(run.out);
    // Five errors and the summary line. This has to be an ASSERT: with no output at all,
    // lines.end() - 1 below would point before the start of the vector.
    ASSERT_EQ(lines.size(), 6u) << run.out;
    const std::vector<std::string> errors(lines.begin(), lines.end() - 1);
    // The order is part of the expectation. bottle.json appears twice, so one error doesn't stop
    // the reading of a file, while half_written.json has a line and column in place of a pointer
    // because it has no parsed tree to point into.
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{
            "props/bottle.json: /components/0/mass: expected a number, found the string \"heavy\"",
            "props/bottle.json: /children/0/layer: unknown layer 'Bottles'",
            "vfx/subtask_done.json: /components/0/followGO: path 'Sparks' resolves to no object",
            "props/half_written.json: line 3, column 1: parse error: syntax error while parsing value - "
            "unexpected end of input; "
            "expected '[', '{', or a literal",
            "props/old_crate.json: /components/0/type: unknown component type 'Crate'",
        }));
    // The summary counts errors, not files: five errors here come from four files.
    EXPECT_NE(lines.back().find("5 errors"), std::string::npos) << lines.back();

    // The shipped content is clean: a summary line and status 0.
    const CommandRun clean = RunCommand(RunCheckCommand, {std::string(TIDY_SOURCE_DIR) + "/content"});
    // The command's output is passed along as the failure message, so an error in shipped content
    // is readable straight from the test log.
    EXPECT_EQ(clean.status, 0) << clean.out;
    // One line means the summary alone, without any error before it.
    ASSERT_EQ(LinesOf(clean.out).size(), 1u) << clean.out;
    EXPECT_NE(clean.out.find("no errors"), std::string::npos);

    // The README shows that summary; its counts follow the content.
    const std::string summary = clean.out.substr(clean.out.find(": ") + 2);
    // The text after the first ": " is compared without the folder in front of it, since the test
    // passes a full path where the README shows plain "content". A change to the content that
    // alters the counts therefore needs the README line changed too.
    EXPECT_NE(ReadFile(std::string(TIDY_SOURCE_DIR) + "/README.md").find("content: " + summary),
              std::string::npos)
        << "README.md's example of `check content` should read: " << summary;
}

// A copy of the shipped content, with files replaced, checked by the command; its error lines.
class AuthorCheckOfACopy : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so each one starts from an unharmed
    // copy and may delete or overwrite files in it freely.
    void SetUp() override {
        std::filesystem::copy(std::string(TIDY_SOURCE_DIR) + "/content", content,
                              std::filesystem::copy_options::recursive);
    }
    // Puts text in place of one file, runs the check over the whole copy and then undoes the
    // change, so that cases run in a loop don't see each other's errors. The file is named
    // relative to the content folder, and its parent folder must exist already, because opening a
    // stream creates no folders.
    std::vector<std::string> ErrorsWith(const std::string& file, const std::string& text) {
        const std::string path = content + "/" + file;
        // An empty string stands for "there was no such file" and decides below between deleting
        // the file and writing the old text back.
        const std::string original = std::filesystem::exists(path) ? ReadFile(path) : "";
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the command opens it; a named stream could still be holding the
        // text in its buffer.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        const CommandRun run = RunCommand(RunCheckCommand, {content});
        if (original.empty()) {
            std::filesystem::remove(path);
        } else {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
        }
        std::vector<std::string> lines = LinesOf(run.out);
        // Checks on every call that status and output agree: 1 when there are lines besides the
        // summary, 0 when there are not. A caller need only look at the lines.
        EXPECT_EQ(run.status, lines.size() > 1 ? 1 : 0);
        if (!lines.empty()) lines.pop_back();  // the summary
        return lines;
    }

    // Must stay declared ahead of content, whose initializer uses it: members are initialized in
    // the order of their declaration.
    testing_support::TempFolder scratch;
    std::string content = scratch / "content";
};

// Values that load as numbers but break play: each is refused where it stands, in the words
// of the range declared with its field.
TEST_F(AuthorCheckOfACopy, RefusesTheValuesPlayCannotUse) {
    struct Case {
        std::string component;  // a component entry, or "" for a configuration value
        std::string file;       // the configuration file, or "" for a component
        std::string expected;   // after "file: /place: "
    };
    // Builds a configuration file with a single field. The value is pasted in as raw JSON, so
    // "1e30" arrives as a number and not as a string. The fields left out cause no errors of their
    // own, as the exact comparison in the second loop shows.
    const auto gameplay = [](const std::string& field, const std::string& value) {
        return "{\"type\": \"GameplayConfiguration\", \"" + field + "\": " + value + "}";
    };
    const auto gui = [](const std::string& field, const std::string& value) {
        return "{\"type\": \"GUIConfiguration\", \"" + field + "\": " + value + "}";
    };
    // Three vertices make 0, 1 and 2 the valid indices, so the triangle [0, 2, 3] fails at its
    // third entry, reported as /triangles/2. It is spliced in before the triangles in two cases
    // and after them in the last.
    const std::string rest = "\"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]]";
    // Each pair is a component and what follows "/components/0" in its error; an empty second half
    // means the component must be accepted. The 1e30 values are finite and parse without trouble,
    // so only a range check can turn them down. The wording tells an open lower bound ("more than
    // 0") from a closed one ("from 0").
    const std::vector<std::pair<std::string, std::string>> components = {
        {R"({"type": "RigidBody", "mass": 0})", "/mass: must be more than 0 and at most 1000000, found 0"},
        {R"({"type": "RigidBody", "mass": -2})", "/mass: must be more than 0 and at most 1000000, found -2"},
        {R"({"type": "RigidBody", "mass": 1e30})",
         "/mass: must be more than 0 and at most 1000000, found 1e+30"},
        {R"({"type": "RigidBody", "drag": -1})", "/drag: must be from 0 to 10000, found -1"},
        {R"({"type": "RigidBody", "maxAngularSpeed": 0})",
         "/maxAngularSpeed: must be more than 0 and at most 10000, found 0"},
        {R"({"type": "SpringJoint", "spring": 1e30})", "/spring: must be from 0 to 1000000000, found 1e+30"},
        {R"({"type": "SphereCollider", "radius": -1})", "/radius: must be from 0 to 1000000, found -1"},
        {R"({"type": "ToolVisuals", "moveSpeed": 0})",
         "/moveSpeed: must be more than 0 and at most 10000, found 0"},
        {R"({"type": "ToolVisuals", "rotationSpeed": 1e30})",
         "/rotationSpeed: must be more than 0 and at most 10000, found 1e+30"},
        {R"({"type": "DestroyGO", "time": 1e30})", "/time: must be from 0 to 3600, found 1e+30"},
        {R"({"type": "GUIEventSystemLock", "lockTimer": 1e30})",
         "/lockTimer: must be from 0 to 3600, found 1e+30"},
        {R"({"type": "ParticleSystem", "duration": 0})",
         "/duration: must be more than 0 and at most 3600, found 0"},
        {R"({"type": "ParticleSystem", "capacity": 100000000})",
         "/capacity: must be from 0 to 100000, found 100000000"},
        {R"({"type": "Animator", "speed": 1e30})", "/speed: must be from -100 to 100, found 1e+30"},
        {R"({"type": "MeshCollider", )" + rest + R"(, "triangles": [0, 2, 3]})",
         "/triangles/2: vertex 3 is not one of the 3 vertices"},
        {R"({"type": "MeshCollider", )" + rest + R"(, "triangles": [0, 2]})",
         "/triangles: three vertex indices a triangle"},
        // Order does not matter: the triangles are judged once every field is read.
        {R"({"type": "MeshCollider", "triangles": [0, 2, 1], )" + rest + "}", ""},
    };
    // Every case is written to the same template name; ErrorsWith clears it away again before the
    // next one.
    for (const auto& [component, expected] : components) {
        const auto errors =
            ErrorsWith("props/case.json", R"({"name": "Case", "components": [)" + component + "]}");
        if (expected.empty()) {
            // Calling front() is fine here: GoogleTest evaluates the streamed message only when
            // the expectation fails, and then there is at least one error.
            EXPECT_TRUE(errors.empty()) << component << ": " << errors.front();
        } else {
            // Compares the whole list, so the bad value must give exactly one error, with no
            // follow-on errors from other files or fields.
            EXPECT_EQ(errors, std::vector<std::string>{"props/case.json: /components/0" + expected})
                << component;
        }
    }
    // Here the first half is the text of a whole file. The expected place has no "/components/0"
    // because the configuration object is itself the root of its file.
    const std::vector<std::pair<std::string, std::string>> configurations = {
        {gameplay("blowerForce", "0"), "/blowerForce: must be more than 0 and at most 100000, found 0"},
        {gameplay("blowerForce", "1e30"),
         "/blowerForce: must be more than 0 and at most 100000, found 1e+30"},
        {gameplay("DrunkWalkSpeed", "-1"), "/DrunkWalkSpeed: must be more than 0 and at most 100, found -1"},
        {gameplay("pullUpDelay", "1e30"), "/pullUpDelay: must be from 0 to 3600, found 1e+30"},
        {gameplay("hideCraneTime", "-0.5"), "/hideCraneTime: must be from 0 to 3600, found -0.5"},
        {gameplay("ragdollHitTimeOffset", "1e30"),
         "/ragdollHitTimeOffset: must be from 0 to 3600, found 1e+30"},
        {gameplay("wakeupMoveDistance", "1e30"), "/wakeupMoveDistance: must be from 0 to 10000, found 1e+30"},
        {gui("winPanelDelay", "1e30"), "/winPanelDelay: must be from 0 to 3600, found 1e+30"},
    };
    for (const auto& [text, expected] : configurations) {
        // The file name is taken from the type inside the text: a GUIConfiguration goes to
        // _Configuration/GUIConfiguration.json and replaces the shipped file of that name for the
        // length of the case.
        const std::string type = nlohmann::json::parse(text)["type"];
        const std::string file = "_Configuration/" + type + ".json";
        EXPECT_EQ(ErrorsWith(file, text), std::vector<std::string>{file + ": " + expected}) << text;
    }
}

TEST_F(AuthorCheckOfACopy, ALayerTableThatDoesNotLoadIsListedNotAborted) {
    // Covers the wrong root, a name that isn't a string, keys that are no number or lie outside 0
    // to 31, a pair with an unnamed layer, and text cut short. In the last, the text is six
    // characters long, so the parser reports column 7, just past its end.
    const std::pair<std::string, std::string> cases[] = {
        {"[1, 2]", "layers.json: /: expected an object of layer numbers to names"},
        {R"({"3": 5})", "layers.json: /3: a layer name is a string"},
        {R"({"x": "A"})", "layers.json: /x: layer numbers go from 0 to 31"},
        {R"({"40": "A"})", "layers.json: /40: layer numbers go from 0 to 31"},
        {R"({"8": "A", "neverCollide": [["A", "B"]]})",
         "layers.json: /neverCollide/0/1: no layer is named 'B'"},
        {"{\"8\": ",
         "layers.json: line 1, column 7: parse error: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const auto& [text, expected] : cases) {
        const auto errors = ErrorsWith("layers.json", text);
        // Stops the test here when nothing was reported, as front() on an empty vector is
        // undefined.
        ASSERT_FALSE(errors.empty()) << text;
        // The table's own error has to come first, since everything after it may be only a
        // consequence.
        EXPECT_EQ(errors.front(), expected) << text;
        // What names a layer the table lacks says where the fault lies.
        for (std::size_t i = 1; i < errors.size(); ++i) {
            EXPECT_NE(errors[i].find("layers.json does not load"), std::string::npos) << errors[i];
        }
    }
}

TEST_F(AuthorCheckOfACopy, MessagesNameTheRealFaultOnOneLine) {
    // A missing layer table is named as the cause, not the prop that uses a layer.
    std::filesystem::remove(content + "/layers.json");
    // The prop names no layer at all, so whatever is reported first can only be blamed on the
    // missing table.
    const auto noLayers = ErrorsWith("props/case.json", R"({"name": "Case"})");
    ASSERT_FALSE(noLayers.empty());
    EXPECT_NE(noLayers.front().find("the content folder has no layers.json"), std::string::npos)
        << noLayers.front();
    // Puts the table back before the cases below, which expect exactly one error each and would
    // otherwise get the missing table's errors as well.
    std::ofstream(content + "/layers.json")
        << ReadFile(std::string(TIDY_SOURCE_DIR) + "/content/layers.json");

    // A line break and a terminal escape inside a name stay escaped on the one line.
    EXPECT_EQ(
        ErrorsWith("props/case.json", R"({"name": "Case", "components": [{"type": "Crate\n\u001b[2J"}]})"),
        std::vector<std::string>{
            R"(props/case.json: /components/0/type: unknown component type 'Crate\n\x1b[2J')"});
    // A NUL in an include path would name another file to the system.
    EXPECT_EQ(ErrorsWith("props/case.json", R"({"children": [{"template": "props/bottle.json\u0000x"}]})"),
              std::vector<std::string>{
                  "props/case.json: /children/0/template: a file name holds no NUL character"});
    // A file too big to be content is refused before it is read (sparse: no disk used).
    const std::string big = content + "/props/big.json";
    std::ofstream(big) << "{}";
    // 600 MiB is 629145600 bytes, well beyond the limit of 16777216 bytes (16 MiB) quoted in the
    // message.
    std::filesystem::resize_file(big, 600u * 1024 * 1024);
    // Calls the command directly: the oversized file is already in place, and ErrorsWith would add
    // a file of its own.
    const CommandRun run = RunCommand(RunCheckCommand, {content});
    EXPECT_NE(run.out.find("props/big.json: /: " + big + " is larger than 16777216 bytes"), std::string::npos)
        << run.out;
    // Has to go before the next ErrorsWith call, whose count of one would otherwise include this
    // file's error.
    std::filesystem::remove(big);
    // A file that cannot be read is a read error, not a syntax error.
    const std::string folder = content + "/props/folder.json";
    // A folder with a .json name exists but can't be read as a file. The single error expected
    // below also shows that the folder isn't listed as a broken template in its own right.
    std::filesystem::create_directory(folder);
    EXPECT_EQ(ErrorsWith("props/case.json", R"({"children": [{"template": "props/folder.json"}]})").size(),
              1u);
}

// Works on a copy of the fixture, as the command rewrites the file it is given.
TEST(AuthorCopyComponents, WritesTheCopiedComponentsIntoTheFileAndLeavesTheRestAsItWas) {
    testing_support::TempFolder scratch;
    std::filesystem::copy(kFixtures + "/rigs", scratch.path(), std::filesystem::copy_options::recursive);
    const std::string file = scratch / "rigs.json";
    const CommandRun run = RunCommand(RunCopyComponentsCommand, {file, "--from", "Source", "--to", "Target",
                                                                 "--box", "--capsule", "--body", "--hinge"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Copy done!\nrigs.json: added 5 components to 2 objects\n");
    // A comparison of bytes, not of parsed JSON, so spacing, line breaks and member order count as
    // well.
    EXPECT_EQ(ReadFile(file), ReadFile(kFixtures + "/rigs/rigs.expected.json"));

    // Run again: the components are added a second time, as the copy never replaces.
    ASSERT_EQ(
        RunCommand(RunCopyComponentsCommand, {file, "--from", "Source", "--to", "Target", "--body"}).status,
        0);
    const nlohmann::json twice = nlohmann::json::parse(ReadFile(file));
    // Goes by position: the second child of the root, then that object's first child. Reordering
    // the objects in the fixture breaks this.
    const auto& hips = twice["children"][1]["children"][0]["components"];
    EXPECT_EQ(hips.size(), 3u);
    EXPECT_EQ(hips[2], nlohmann::json::parse(R"({"type": "RigidBody", "kinematic": true})"));

    // A match inside an included template cannot be written here: nothing is written.
    const std::string before = ReadFile(file);
    // The "." aims the copy at the root of the file, so the match reaches down into an included
    // prop. This is status 1 and not 2, as the arguments themselves are well formed.
    const CommandRun included =
        RunCommand(RunCopyComponentsCommand, {file, "--from", "Source", "--to", ".", "--body"});
    EXPECT_EQ(included.status, 1);
    EXPECT_EQ(included.err,
              "rigs.json: /: 'Prop/Hips' comes from an included template: copy into that file instead\n");
    EXPECT_EQ(ReadFile(file), before);
}

TEST(AuthorCopyComponents, TakesTheRigFromAnotherTemplateWithSource) {
    // A rig's physics authored once in a template of its own, copied into a bare rig's file.
    testing_support::TempFolder scratch;
    std::filesystem::copy(kFixtures + "/rigs", scratch.path(), std::filesystem::copy_options::recursive);
    const std::string bare = scratch / "bare.json";
    scratch.Write("bare.json",
                  R"({"name": "Bare", "children": [{"name": "Hips", "children": [{"name": "Spine"}]}]})");
    // With --source, the --from path is looked up in the other file, while --to still refers to
    // the file being written; "." is its root, Bare.
    const CommandRun run =
        RunCommand(RunCopyComponentsCommand, {bare, "--source", scratch / "rigs.json", "--from", "Source",
                                              "--to", ".", "--box", "--capsule", "--body", "--hinge"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Copy done!\nbare.json: added 5 components to 2 objects\n");
    const nlohmann::json written = nlohmann::json::parse(ReadFile(bare));
    const auto& spine = written["children"][0]["children"][0]["components"];
    // Three of the five components land on the spine, which leaves two for the hips. The ASSERT
    // guards the access to index 2 below.
    ASSERT_EQ(spine.size(), 3u) << written.dump();
    EXPECT_EQ(spine[2]["type"], "HingeJoint");
    EXPECT_EQ(spine[2]["attachedBody"], "Hips") << "the joint holds on to the bare rig's own hips";

    // A source that does not load: one line, and the file is unchanged.
    const std::string before = ReadFile(bare);
    const CommandRun missing =
        RunCommand(RunCopyComponentsCommand,
                   {bare, "--source", scratch / "nowhere.json", "--from", "Source", "--to", ".", "--body"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nowhere.json"), std::string::npos) << missing.err;
    EXPECT_EQ(ReadFile(bare), before);
}

// Exact text in, exact text out: the patch adds to a JSON document without reformatting what is
// there.
TEST(AuthorJsonTextPatch, AppendsWhereAPersonWouldTypeIt) {
    struct Case {
        std::string text;
        std::string pointer;
        std::string expected;
    };
    // X and Y aren't valid JSON, which shows that the values go in as given. An array spread over
    // lines gets one new line per value at the same indent, and one on a single line stays that
    // way. A missing array is added after the last member, and an empty pointer means the root
    // object.
    const Case cases[] = {
        {"{\n  \"components\": [\n    { \"type\": \"A\" }\n  ]\n}\n", "",
         "{\n  \"components\": [\n    { \"type\": \"A\" },\n    X,\n    Y\n  ]\n}\n"},
        {R"({ "components": [ { "type": "A" } ] })", "", R"({ "components": [ { "type": "A" }, X, Y ] })"},
        {R"({ "components": [] })", "", R"({ "components": [X, Y] })"},
        {"{\n  \"name\": \"N\",\n  \"tag\": \"T\"\n}", "",
         "{\n  \"name\": \"N\",\n  \"tag\": \"T\",\n  \"components\": [X, Y]\n}"},
        {R"({"children": [{"name": "C"}]})", "/children/0",
         R"({"children": [{"name": "C", "components": [X, Y]}]})"},
        {"{}", "", R"({ "components": [X, Y] })"},
    };
    for (const Case& c : cases) {
        author::JsonTextPatch patch(c.text);
        patch.AppendToArrayMember(c.pointer, "components", {"X", "Y"});
        EXPECT_EQ(patch.Result(), c.expected) << c.text;
    }
    // The constructor itself refuses malformed text; here a brace closes the array. In the next
    // case the document is valid, so the throw comes only from appending to a member that holds
    // the number 3.
    EXPECT_THROW(author::JsonTextPatch("{\"a\": [1, 2}"), std::invalid_argument);
    author::JsonTextPatch notAnArray(R"({"components": 3})");
    EXPECT_THROW(notAnArray.AppendToArrayMember("", "components", {"X"}), std::invalid_argument);
}

TEST(AuthorCommandLine, BadArgumentsAreOneLineAndStatusTwo) {
    testing_support::TempFolder scratch;
    // This is the fixture itself, not a copy. Each case must fail before anything is written; one
    // that succeeded would change the fixture for the other tests.
    const std::string rigs = kFixtures + "/rigs/rigs.json";
    struct Case {
        std::string args;
        std::string expected;
    };
    const Case cases[] = {
        {"", "tidyplot-author: a command is needed (check, copy-components, colliders); see --help"},
        {"paint", "tidyplot-author: unknown command 'paint'; see --help"},
        {"check", "tidyplot-author: check takes one content folder: check DIR"},
        {"check " + rigs, "tidyplot-author: '" + rigs + "' is not a folder"},
        {"copy-components " + rigs + " --to Target --box",
         "tidyplot-author: copy-components needs --from PATH and --to PATH"},
        {"copy-components " + rigs + " --from Source --to Target",
         "tidyplot-author: copy-components needs at least one of --box, --capsule, --body, --hinge"},
        {"copy-components " + rigs + " --from Source --to Nowhere --box",
         "tidyplot-author: no object at 'Nowhere' in rigs.json"},
        {"copy-components " + rigs + " --from Source --to Target --glue",
         "tidyplot-author: unknown argument '--glue' of copy-components"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunAuthor(c.args, scratch);
        EXPECT_EQ(run.status, 2) << c.args;
        // Compares all of stderr, so a second line or a missing line break at the end fails too.
        EXPECT_EQ(run.err, c.expected + "\n") << c.args;
    }
    EXPECT_EQ(RunAuthor("--help", scratch).status, 0);
}

}  // namespace
