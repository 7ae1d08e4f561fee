/*
 * Keeps the initialised flag, the hide-game callback and the journal in one function-local static
 * that the static methods reach through State(). Activations and app events become JSON objects
 * handed to the journal; neither needs Initialize first, and the journal's result is dropped, so a
 * failed write goes unreported to the caller.
 */
#include "engine/platform/social_client.h"

#include <cstdlib>

#include "engine/platform/event_journal.h"
#include "engine/platform/number_text.h"

namespace eng {
namespace {

struct ClientState {
    bool initialized = false;
    SocialClient::HideGameCallback onHideGame;
    EventJournal journal{SocialClient::kFileName, "App events"};
};

ClientState& State() {
    static ClientState state;
    return state;
}

}  // namespace

bool SocialClient::IsInitialized() { return State().initialized; }

void SocialClient::Initialize(InitCallback onInitComplete, HideGameCallback onHideGame) {
    ClientState& state = State();
    state.initialized = true;
    state.onHideGame = std::move(onHideGame);
    // Runs last, so a callback that asks IsInitialized() or calls ShowGame meets the finished
    // state.
    if (onInitComplete) onInitComplete();
}

void SocialClient::ActivateApp() { State().journal.Append({{"activateApp", true}}); }

void SocialClient::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                               const std::map<std::string, std::string>& parameters) {
    nlohmann::ordered_json fields = {{"event", name}};
    // Through its shortest text, so that 0.1f is written 0.1 and not 0.10000000149011612.
    if (valueToSum) fields["valueToSum"] = std::strtod(NumberText(*valueToSum).c_str(), nullptr);
    if (!parameters.empty()) fields["parameters"] = parameters;
    State().journal.Append(fields);
}

void SocialClient::ShowGame(bool isGameShown) {
    // A copy: the callback may initialise the client again and replace itself.
    const HideGameCallback callback = State().onHideGame;
    if (callback) callback(isGameShown);
}

std::string SocialClient::journalPath() { return State().journal.path(); }

// The new state brings a new journal too, so a failure already warned about is logged again.
void SocialClient::Reset() { State() = ClientState{}; }

}  // namespace eng
