#pragma once
// A journal of events in the persistent data folder: one compact JSON object a line, e.g.
//
//   {"rt":12.5,"status":"Complete","progression":["game","level_1"," Coins: 3"]}
//
// The stand-in of outside services (analytics, social app events) on builds that have no
// connection to them: what the game would send is appended here, one line per event, written
// to the OS before Append returns.
//
// "rt" is the real (unscaled) time since start-up of the running World, in seconds rounded to
// microseconds as in the trace, so two headless runs with the same input give the same file;
// 0 when no World runs. A journal never stops the game: a line that cannot be written is
// dropped, and the first failure for a file is logged as one warning naming the file (later
// failures for that file are silent, so a full device does not flood the log).
//
// A journal never grows without bound: once a line would take the file past its size limit
// (1 MiB unless told), the file is renamed to "<name>.1" (replacing the one kept before) and a
// new file starts, so the folder holds at most two limits' worth and the newest lines are
// always in the file of the journal's own name. Lines are never split across the two.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class EventJournal {
public:
    // `fileName` is relative to Application::dataFolder(), which is read at every append
    // (tests and the command line may change it). `owner` starts the warning line.
    static constexpr std::size_t kDefaultMaxBytes = 1u << 20;

    EventJournal(std::string fileName, std::string owner, std::size_t maxBytes = kDefaultMaxBytes);

    std::string path() const;

    // Appends {"rt": <real time>, ...fields}; false when the line could not be written.
    bool Append(const nlohmann::ordered_json& fields);

private:
    void RotateIfFull(const std::string& file, std::size_t lineBytes) const;

    std::string fileName_;
    std::string owner_;
    std::size_t maxBytes_;
    std::string warnedPath_;  // the file whose failure was already reported
};

}  // namespace eng
