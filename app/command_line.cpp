#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace {

std::int64_t ParseCount(const std::string& option, const std::string& text, std::int64_t min,
                        std::int64_t max = INT64_MAX) {
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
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

const char* CommandLineUsage() {
    return "usage: tidyplot [--headless] [--data-dir DIR] [--content DIR] [--frames N] [--seed N]\n"
           "                [--script FILE] [--autoplay] [--levels N] [--trace FILE] [--record FILE]\n"
           "                [--screenshot FILE --at-frame N] [--size WxH] [--audio-out FILE] [--verbose]\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(option + ": a value is missing");
            // An empty folder or file name would fall back to a default the player did not ask for.
            if (args[i + 1].empty()) throw std::invalid_argument(option + ": the value is empty");
            return args[++i];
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
            cl.width = static_cast<int>(ParseCount(option, size.substr(0, x), 16, kMaxSide));
            cl.height = static_cast<int>(ParseCount(option, size.substr(x + 1), 16, kMaxSide));
            cl.sizeGiven = true;
        } else if (option == "--audio-out") {
            cl.audioOutFile = value();
        } else if (option == "--verbose") {
            cl.verbose = true;
        } else if (option == "--help" || option == "-h") {
            cl.help = true;
        } else {
            throw std::invalid_argument("unknown option '" + option + "'");
        }
    }
    if (!cl.screenshotFile.empty() != cl.atFrame.has_value()) {
        throw std::invalid_argument("--screenshot and --at-frame go together");
    }
    return cl;
}
