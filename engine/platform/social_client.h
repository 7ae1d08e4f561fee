#pragma once
// The social client: app activation (an app launch, for the social network's usage statistics)
// and named app events with an optional value to sum and optional text parameters.
//
// This build has no connection to the social network: initialisation succeeds at once (the
// completion callback runs inside Initialize), and activations and app events are appended as
// lines to app-events.jsonl in the persistent data folder (event_journal.h), e.g.
//
//   {"rt":0.0166,"activateApp":true}
//   {"rt":42.0,"event":"fb_mobile_level_achieved","valueToSum":3.0}
//
// The hide-game callback is kept for when the network shows its own screens over the game;
// ShowGame plays that part on this build. Callbacks are stored as given: a caller whose
// callback refers to a component must make it safe to call after that component is gone.
// Process-wide, main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng {

class SocialClient {
public:
    static constexpr const char* kFileName = "app-events.jsonl";

    using InitCallback = std::function<void()>;
    using HideGameCallback = std::function<void(bool isGameShown)>;

    static bool IsInitialized();
    // Either callback may be empty.
    static void Initialize(InitCallback onInitComplete, HideGameCallback onHideGame);
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                            const std::map<std::string, std::string>& parameters = {});

    // The network hides the game (false) or shows it again (true): calls the hide-game callback.
    static void ShowGame(bool isGameShown);

    static std::string journalPath();

    // Back to the state of a fresh process (not initialised, no callbacks); for tests.
    static void Reset();
};

}  // namespace eng
