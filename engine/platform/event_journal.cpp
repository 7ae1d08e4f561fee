#include "engine/platform/event_journal.h"

#include <cmath>
#include <exception>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/file_system.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Rounded to microseconds, as the trace writes it, so that a journal line and the trace lines of
// the same frame carry the same "rt".
double RealTimeSinceStartup() {
    const World* world = World::CurrentOrNull();
    return world != nullptr ? std::round(world->clock().realTime() * 1e6) / 1e6 : 0.0;
}

}  // namespace

EventJournal::EventJournal(std::string fileName, std::string owner, std::size_t maxBytes)
    : fileName_(std::move(fileName)), owner_(std::move(owner)), maxBytes_(maxBytes) {}

void EventJournal::RotateIfFull(const std::string& file, std::size_t lineBytes) const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size == 0 || size + lineBytes <= maxBytes_) return;
    // rename() replaces the older copy in one step; should it fail, the file grows on.
    std::filesystem::rename(file, file + ".1", error);
}

std::string EventJournal::path() const { return Application::dataFolder() + "/" + fileName_; }

bool EventJournal::Append(const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json record = {{"rt", RealTimeSinceStartup()}};
    record.update(fields);
    // Texts come from callers and content; a byte sequence that is not UTF-8 is replaced rather
    // than failing the whole line.
    const std::string line =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const std::string file = path();
    try {
        RotateIfFull(file, line.size());
        AppendTextFile(file, line);
        return true;
    } catch (const std::exception& e) {
        if (warnedPath_ != file) {
            warnedPath_ = file;
            // The file system's own text repeats the path; its reason alone reads better.
            const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&e);
            Log::Warning(owner_ + ": cannot append to " + file + " (" +
                         (fileError != nullptr ? fileError->code().message() : std::string(e.what())) +
                         "); events are not recorded there, the game goes on");
        }
    }
    return false;
}

}  // namespace eng
