/*
 * Turns each progression call into one JSON record and appends it to a journal. The public
 * overloads differ in how many texts they take and whether there is a score; they meet in Send,
 * which builds the record. The journal and the initialised flag share one process-wide state, and
 * Send does not consult the flag.
 */
#include "engine/platform/analytics_client.h"

#include <optional>
#include <vector>

#include "engine/platform/event_journal.h"

namespace eng {
namespace {

struct ClientState {
    bool initialized = false;
    EventJournal journal{AnalyticsClient::kFileName, "Analytics"};
};

// A function-local static, built at the first call, so no journal exists until something asks for
// it.
ClientState& State() {
    static ClientState state;
    return state;
}

// ordered_json keeps insertion order, so status comes first and score last. The optional lets a
// score of 0 be written while a missing score leaves the key out.
void Send(ProgressionStatus status, std::vector<std::string> progression, std::optional<int> score) {
    nlohmann::ordered_json fields = {{"status", EnumName(status)}, {"progression", std::move(progression)}};
    if (score) fields["score"] = *score;
    State().journal.Append(fields);
}

}  // namespace

void AnalyticsClient::Initialize() { State().initialized = true; }

bool AnalyticsClient::IsInitialized() { return State().initialized; }

void AnalyticsClient::NewProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    Send(status, {progression01}, std::nullopt);
}

void AnalyticsClient::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                          const std::string& progression02) {
    Send(status, {progression01, progression02}, std::nullopt);
}

void AnalyticsClient::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                          const std::string& progression02,
                                          const std::string& progression03) {
    Send(status, {progression01, progression02, progression03}, std::nullopt);
}

void AnalyticsClient::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                          const std::string& progression02, const std::string& progression03,
                                          int score) {
    Send(status, {progression01, progression02, progression03}, score);
}

std::string AnalyticsClient::journalPath() { return State().journal.path(); }

// Assigns a whole new state, so the journal object starts afresh along with the flag.
void AnalyticsClient::Reset() { State() = ClientState{}; }

}  // namespace eng
