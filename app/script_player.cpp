/*
 * Reads a script of one JSON object per line and plays it into the world's input frame by frame.
 * Load checks the file and hands its stream to Parse, which validates every line before play and
 * throws std::invalid_argument on the first bad one. Parse leaves the lines sorted by frame;
 * ApplyFrame depends on that order, since it walks them with a single cursor, next_, that only
 * moves forward. Pointer and key lines become queued input, while taps, debug commands and quits
 * go through the caller's hooks.
 */
#include "app/script_player.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/content/content_error.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace {

const char* const kActions[] = {"pointer", "tap", "key", "app", "debug"};

// Gives messages such as "walk.jsonl:7: not a JSON object". It never returns, so the checks that
// call it need no return of their own.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& reason) {
    throw std::invalid_argument(file + ":" + std::to_string(line) + ": " + reason);
}

}  // namespace

ScriptPlayer ScriptPlayer::Load(const std::string& path) {
    std::error_code error;
    // Refused before opening, since opening a FIFO could wait for a writer. A missing path passes
    // this test and the size test, and is reported by the failed open below.
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        throw std::invalid_argument(path + ": the script is not a regular file");
    }
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxScriptBytes) {
        throw std::invalid_argument(path + ": the script is larger than " + std::to_string(kMaxScriptBytes) +
                                    " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument(path + ": cannot open the script file");
    try {
        ScriptPlayer player = Parse(in, path);
        if (in.bad()) throw std::invalid_argument(path + ": cannot read the script file");
        return player;
    } catch (const std::ios_base::failure&) {
        // The file buffer throws on a read error (EIO, a file of the kernel's that refuses reads).
        throw std::invalid_argument(path + ": cannot read the script file");
    }
}

ScriptPlayer ScriptPlayer::Parse(const std::string& text, const std::string& fileName) {
    std::istringstream in(text);
    return Parse(in, fileName);
}

namespace {

// The next line of `in` without its line break; false at the end. A line longer than
// kMaxScriptLineBytes is refused before it is held in memory whole.
bool ReadLine(std::istream& in, std::string& line, const std::string& fileName, int lineNumber) {
    line.clear();
    // Reads the buffer directly: the stream's own read functions would catch an exception from the
    // buffer and only set a flag, while here it reaches the handler in Load.
    std::streambuf& buffer = *in.rdbuf();
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        if (c == '\n') return true;
        // Tested before the byte is added, so a line of exactly the limit is accepted when a line
        // break or the end follows.
        if (line.size() >= ScriptPlayer::kMaxScriptLineBytes) {
            Fail(fileName, lineNumber,
                 "longer than " + std::to_string(ScriptPlayer::kMaxScriptLineBytes) + " bytes");
        }
        line += static_cast<char>(c);
    }
    // A last line without a line break still counts. An empty line in the middle has already
    // returned true at its break, so it does not end the script.
    return !line.empty();
}

}  // namespace

ScriptPlayer ScriptPlayer::Parse(std::istream& in, const std::string& fileName) {
    ScriptPlayer player;
    int lineNumber = 0;
    for (std::string raw; ReadLine(in, raw, fileName, lineNumber + 1);) {
        ++lineNumber;
        // Blank lines are skipped after being counted, so reported numbers match those of a text
        // editor. The \r covers files with Windows line ends.
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(raw);
        } catch (const nlohmann::json::parse_error&) {
            Fail(fileName, lineNumber, "not a JSON object");
        } catch (const nlohmann::json::exception& e) {
            // A number that no type holds (1e400).
            std::string reason = e.what();
            // Drops the library's prefix: "[json.exception.out_of_range.406] number overflow"
            // becomes "number overflow".
            if (auto bracket = reason.find("] "); bracket != std::string::npos)
                reason = reason.substr(bracket + 2);
            Fail(fileName, lineNumber, reason);
        }
        if (!j.is_object()) Fail(fileName, lineNumber, "not a JSON object");
        // The order matters: the value is read only once it is known to be an integer. A frame of
        // 1.0 is refused, as JSON holds it as a floating-point number.
        if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<std::int64_t>() < 1) {
            Fail(fileName, lineNumber, "\"frame\" must be a whole number of at least 1");
        }
        ScriptLine line;
        line.frame = j["frame"].get<std::int64_t>();
        line.lineNumber = lineNumber;
        int actions = 0;
        for (const char* action : kActions) {
            if (j.contains(action)) {
                ++actions;
                line.action = action;
            }
        }
        // line.action holds the last match found, which is the right one only because the count
        // must be 1.
        if (actions != 1) Fail(fileName, lineNumber, "needs exactly one of pointer, tap, key, app, debug");
        if (!j[line.action].is_string())
            Fail(fileName, lineNumber, "\"" + line.action + "\" must be a string");
        line.value = j[line.action].get<std::string>();
        auto number = [&](const char* key) {
            if (!j.contains(key) || !j[key].is_number()) {
                Fail(fileName, lineNumber, std::string("\"") + key + "\" must be a number");
            }
            const float value = j[key].get<float>();
            // Tested after narrowing to float: 1e39 is a valid double but becomes infinite here,
            // so it is refused.
            if (!std::isfinite(value))
                Fail(fileName, lineNumber, std::string("\"") + key + "\" is too large");
            return value;
        };
        if (line.action == "pointer") {
            if (line.value != "down" && line.value != "move" && line.value != "up") {
                Fail(fileName, lineNumber, "\"pointer\" is down, move or up");
            }
            line.x = number("x");
            line.y = number("y");
        } else if (line.action == "app") {
            if (line.value != "pause" && line.value != "resume" && line.value != "quit") {
                Fail(fileName, lineNumber, "\"app\" is pause, resume or quit");
            }
        } else if (line.action == "debug") {
            if (line.value != "ForceSubtaskDone" && line.value != "Progress") {
                Fail(fileName, lineNumber, "\"debug\" is ForceSubtaskDone or Progress");
            }
            // Only Progress reads "value"; ForceSubtaskDone leaves line.number at its default.
            if (line.value == "Progress") line.number = number("value");
        } else if (line.value.empty()) {
            Fail(fileName, lineNumber, "\"" + line.action + "\" needs a name");
        }
        player.lines_.push_back(line);
    }
    // Lines may stand in any order in the file. The sort is stable so that lines of one frame,
    // such as a pointer down and then up, keep their file order.
    std::stable_sort(player.lines_.begin(), player.lines_.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
    return player;
}

bool ScriptPlayer::ApplyFrame(std::int64_t frame, eng::World& world, const ScriptHooks& hooks) {
    eng::Input& input = world.input();
    // Runs on every call, even when no line is due, and before this frame's lines queue their
    // input.
    taps_.BeforeFrame(input, frame);
    // Lines of earlier frames are applied too: if the first call is for frame 5, a line for frame
    // 3 runs then instead of blocking the cursor.
    for (; next_ < lines_.size() && lines_[next_].frame <= frame; ++next_) {
        const ScriptLine& line = lines_[next_];
        if (line.action == "pointer") {
            const auto kind = line.value == "down" ? eng::Input::PointerEvent::Down
                              : line.value == "up" ? eng::Input::PointerEvent::Up
                                                   : eng::Input::PointerEvent::Move;
            input.QueuePointer(kind, {line.x, line.y});
        } else if (line.action == "key") {
            input.QueueKeyDown(line.value);
        } else if (line.action == "tap") {
            float x = 0.0f;
            float y = 0.0f;
            if (hooks.findTapPoint && hooks.findTapPoint(line.value, x, y)) {
                taps_.Tap(input, {x, y}, frame);
            } else {
                // A tap without a target queues no input that an observer could see, so the line
                // itself is reported. The script then goes on.
                if (hooks.applied) hooks.applied(line);
                eng::Log::Error("script line " + std::to_string(line.lineNumber) + ": no UI object '" +
                                eng::OneLineText(line.value) + "' to tap");
            }
        } else if (line.action == "debug") {
            if (hooks.debug) hooks.debug(line.value, line.number);
        } else if (line.action == "app") {
            // Reported before the world acts on it, so an observer hears of the line ahead of its
            // effects.
            if (hooks.applied) hooks.applied(line);
            if (line.value == "pause") world.SendAppPause(true);
            if (line.value == "resume") world.SendAppPause(false);
            if (line.value == "quit") {
                if (hooks.quit) hooks.quit();
                // Returns at once, so lines after the quit are not applied, even those of the same
                // frame.
                return false;
            }
        }
    }
    return true;
}
