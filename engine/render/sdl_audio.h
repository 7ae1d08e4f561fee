#pragma once
// The audio device through SDL2: a mono 16-bit stream at the mixer's rate, pulled by SDL's own
// audio thread, which calls the mixer's Render. No device (none present, or SDL's audio cannot
// start) means Start returns false and the run is silent, never an error.
#include <cstdint>
#include <string>

#include "engine/platform/audio.h"

namespace eng {

class SdlAudioOutput final : public AudioOutput {
public:
    ~SdlAudioOutput() override { Stop(); }
    std::string Name() const override { return "SDL2 audio"; }
    bool Start(AudioMixer& mixer) override;
    void Stop() override;

private:
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while closed
    bool subsystemStarted_ = false;
};

}  // namespace eng
