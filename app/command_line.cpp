/*
 * Turns the argument strings into a CommandLine and holds the help text. One loop walks the
 * arguments, splits off a value attached with '=', and compares the option's name against a chain
 * of branches; a branch that needs a value pulls it through a local lambda, and numbers pass
 * through one strict, range-checked parser. Bad input leaves by std::invalid_argument, so the
 * caller gets a whole CommandLine or none. Rules that join two options are checked after the loop,
 * so the order of the options does not matter.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace {

// Both bounds are inclusive. Leaving `max` at its default means no upper limit, which also changes
// the wording of the error.
std::int64_t ParseCount(const std::string& option, const std::string& text, std::int64_t min,
                        std::int64_t max = INT64_MAX) {
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three ways to fail: no digits or a number too big for 64 bits (`ec`), text left over after
    // the digits (for "12x" `ptr` stops at the 'x'), and a value out of range. Empty text fails
    // through `ec`.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < min || value > max) {
        std::string range = "of at least " + std::to_string(min);
        if (max != INT64_MAX) range = "from " + std::to_string(min) + " to " + std::to_string(max);
        throw std::invalid_argument(option + ": expected a whole number " + range + ", got '" + text + "'");
    }
    return value;
}

// A window or screen side in pixels.
constexpr std::int64_t kMaxSide = 16384;

}  // namespace

// One string literal in static storage, so the caller must not free it. The option list is kept by
// hand: a new branch in ParseCommandLine needs its line here too.
const char* CommandLineUsage() {
    return "usage: tidyplot [--headless] [--data-dir DIR] [--content DIR] [--frames N] [--seed N]\n"
           "                [--script FILE] [--autoplay] [--levels N] [--trace FILE] [--record FILE]\n"
           "                [--screenshot FILE --at-frame N] [--size WxH] [--stats FILE] [--audio-out FILE]\n"
           "                [--verbose] [--help] [--version]\n"
           "\n"
           "Plays Tidy Plot in a window, or headless for tests and tools. Every option with a value\n"
           "takes it as the next argument or after '=' (--seed 3, --seed=3).\n"
           "\n"
           "  --headless           no window; every frame advances exactly 1/60 s, so runs repeat\n"
           "  --data-dir DIR       the folder of the save file (DIR/qfpp) and the journals\n"
           "                       (default $XDG_DATA_HOME/tidyplot, else ~/.local/share/tidyplot)\n"
           "  --content DIR        the content folder (default: the installed or built content)\n"
           "  --frames N           quit after N frames, as a player's quit would (it saves)\n"
           "  --seed N             seed of the random generator (0 to 4294967295, default 1)\n"
           "  --script FILE        play the JSON lines of FILE as input (pointer, tap, key, app, debug)\n"
           "  --autoplay           the built-in player plays through the screens with the pointer\n"
           "  --levels N           levels the autoplay player wins before it quits (default 3)\n"
           "  --trace FILE         write every event and log line as a JSON line to FILE\n"
           "  --record FILE        write the run's input to FILE as a script that replays it\n"
           "  --screenshot FILE    with --at-frame N: write frame N as a PNG, then quit\n"
           "  --at-frame N         the frame --screenshot takes\n"
           "  --size WxH           the window's size in pixels (default 540x960); a headless run\n"
           "                       given --size uses it as its screen (else 1080x1920)\n"
           "  --stats FILE         a window run writes one JSON line per drawn frame to FILE (draw\n"
           "                       calls, triangles, CPU ms of the frame and of its render pass)\n"
           "  --verbose            every log line to stderr, not only warnings and errors\n"
           "  --help, -h           this text\n"
           "  --version            the version and the commit it was built from\n"
           "\n"
           "In a window: F1 shows the debug overlay, F11 or Alt+Enter toggles full screen, Escape is\n"
           "the back key; a gamepad's left stick moves a pointer and its A button presses it.\n"
           "\n"
           "Exit status: 0 after a normal end; 1 when the autoplay player is stuck on a level or a\n"
           "trace, record or stats file cannot be written; 2 with one line on stderr for a bad\n"
           "argument, a bad script line or content that does not load.\n";
}

// `args` must not include the program's name, since the first element is already read as an
// option. When an option with a value is repeated, the last one wins.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--option=value" is the option with its value attached.
        std::string option = args[i];
        std::optional<std::string> attached;
        // Only the first '=' splits, so "--script=a=b" gives the value "a=b". A short option is
        // not split: "-h=1" stays whole and ends as unknown.
        if (const std::size_t equals = option.find('=');
            option.rfind("--", 0) == 0 && equals != std::string::npos) {
            // The value is copied out before the cut. For "--seed=3" `equals` is 6, which leaves
            // "3" and "--seed".
            attached = option.substr(equals + 1);
            option.resize(equals);
        }
        bool valueTaken = false;
        // Call it at most once per option: without an attached value each call moves the loop's
        // own index on, so that the value is not read as the next option. The next argument is
        // taken as it is, even when it starts with dashes.
        auto value = [&]() -> const std::string& {
            valueTaken = true;
            const std::string* text = attached ? &*attached : nullptr;
            if (text == nullptr) {
                if (i + 1 >= args.size()) throw std::invalid_argument(option + ": a value is missing");
                text = &args[++i];
            }
            // An empty folder or file name would fall back to a default the player did not ask for.
            if (text->empty()) throw std::invalid_argument(option + ": the value is empty");
            return *text;
        };
        if (option == "--headless") {
            cl.headless = true;
        } else if (option == "--data-dir") {
            cl.dataDir = value();
        } else if (option == "--content") {
            cl.contentDir = value();
        } else if (option == "--frames") {
            cl.frames = ParseCount(option, value(), 1);
        } else if (option == "--seed") {
            const std::int64_t seed = ParseCount(option, value(), 0);
            // The seed is read as 64 bits so that this test can see the excess; the cast alone
            // would turn 4294967296 into 0.
            if (seed > 0xFFFFFFFFLL) throw std::invalid_argument("--seed: at most 4294967295");
            cl.seed = static_cast<std::uint32_t>(seed);
        } else if (option == "--script") {
            cl.scriptFile = value();
        } else if (option == "--autoplay") {
            cl.autoplay = true;
        } else if (option == "--levels") {
            cl.levels = static_cast<int>(ParseCount(option, value(), 1, INT32_MAX));
        } else if (option == "--trace") {
            cl.traceFile = value();
        } else if (option == "--record") {
            cl.recordFile = value();
        } else if (option == "--screenshot") {
            cl.screenshotFile = value();
        } else if (option == "--at-frame") {
            cl.atFrame = ParseCount(option, value(), 1);
        } else if (option == "--size") {
            const std::string& size = value();
            const auto x = size.find('x');
            if (x == std::string::npos)
                throw std::invalid_argument("--size: expected WxH, got '" + size + "'");
            // "800x600" splits at index 3. In "800x600x2" the second part is "600x2", which
            // ParseCount refuses for its tail.
            cl.width = static_cast<int>(ParseCount(option, size.substr(0, x), 16, kMaxSide));
            cl.height = static_cast<int>(ParseCount(option, size.substr(x + 1), 16, kMaxSide));
            cl.sizeGiven = true;
        } else if (option == "--stats") {
            cl.statsFile = value();
        } else if (option == "--audio-out") {
            cl.audioOutFile = value();
        } else if (option == "--verbose") {
            cl.verbose = true;
        } else if (option == "--help" || option == "-h") {
            cl.help = true;
        } else if (option == "--version") {
            cl.version = true;
        } else {
            throw std::invalid_argument("unknown option '" + option + "'");
        }
        // Catches "--headless=1": a value came attached, but no branch asked for it.
        if (attached && !valueTaken) throw std::invalid_argument(option + ": takes no value");
    }
    // Unequal means exactly one of the two was given. An empty name can stand for "not given"
    // because `value` refuses empty text.
    if (!cl.screenshotFile.empty() != cl.atFrame.has_value()) {
        throw std::invalid_argument("--screenshot and --at-frame go together");
    }
    if (cl.headless && !cl.statsFile.empty()) {
        throw std::invalid_argument("--stats: a headless run draws no frames");
    }
    return cl;
}
