#pragma once
// The analytics client: progression events (a status and one to three progression texts, with
// an optional integer score), the way an analytics service groups a player's way through the
// game ("game" > "level_3" > a stage).
//
// This build has no connection to a collection service: each event is appended as one line to
// analytics.jsonl in the persistent data folder (event_journal.h), e.g.
//
//   {"rt":3.5,"status":"Start","progression":["game","level_0"]}
//   {"rt":61.2,"status":"Complete","progression":["game","level_1"," Coins: 3"]}
//   {"rt":70.0,"status":"Complete","progression":["game","level_1","a_b"],"score":1}
//
// Events are taken whether or not Initialize ran, as a real client queues them until it can
// send. Process-wide, main thread only.
#include <string>

#include "engine/core/enum_names.h"

namespace eng {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsClient {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static void Initialize();
    static bool IsInitialized();

    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression01);
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02);
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03);
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03,
                                    int score);

    // Where the events go (the data folder is read at every event).
    static std::string journalPath();

    // Back to the state of a fresh process (not initialised, no failure reported yet); for tests.
    static void Reset();
};

}  // namespace eng

ENG_ENUM_NAMES(eng::ProgressionStatus, {eng::ProgressionStatus::Start, "Start"},
               {eng::ProgressionStatus::Complete, "Complete"}, {eng::ProgressionStatus::Fail, "Fail"})
