#include "engine/render/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace eng {

namespace {

// Some audio back ends (ALSA's, on a machine without a sound card) print their own complaints
// to stderr while SDL probes them. A missing device is no error of ours, so those lines are kept
// off the console while the device opens; SDL's own answer says what happened.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

void Pull(void* userdata, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(userdata)->Render(reinterpret_cast<std::int16_t*>(stream),
                                               bytes / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace

bool SdlAudioOutput::Start(AudioMixer& mixer) {
    Stop();
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;  // about 23 ms a buffer: small enough for a tap to sound at once
    want.callback = Pull;
    want.userdata = &mixer;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the device wants, so Render's format holds.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        Stop();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Stop() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
}

}  // namespace eng
