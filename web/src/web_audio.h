#pragma once
// The page's sound: one Web Audio context at the mixer's rate whose script node asks the mixer
// for each block of samples on the page's own thread (the browser build has no other), as
// SDL's audio thread does on the desktop. Browsers create a context suspended until a person
// touches, clicks or types; web_page.js resumes it then. While the page is hidden the context
// is suspended, so nothing plays behind another tab or app.
//
// Until the context runs, nothing pulls the mixer: DrainWhileSilent (called once a frame)
// renders and drops the frame's worth of samples, so the mixer's queued commands and its voices
// move on with the game instead of piling up for the first touch.
#include <memory>
#include <string>

#include "engine/platform/audio.h"

namespace web {

class WebAudioOutput final : public eng::AudioOutput {
public:
    ~WebAudioOutput() override { Stop(); }
    std::string Name() const override { return "Web Audio"; }
    bool Start(eng::AudioMixer& mixer) override;
    void Stop() override;
};

// Once a frame, with the frame's real seconds: keeps a mixer that no context pulls moving.
void DrainAudioWhileSilent(float seconds);

}  // namespace web
