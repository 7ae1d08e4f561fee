#pragma once
// Sound: the engine's one door to the speakers.
//
// A run that can be heard installs a mixer (audio_mixer.h) and hands it to an output: a window
// run to the audio device (the window module's SDL back end), a run with --audio-out to a WAV
// file filled once a frame. Game code reaches the mixer through Audio::mixer(), which is null
// in every other run: a headless run, a test, a machine without an audio device. Code that
// plays sounds therefore asks first and does nothing without one, so silence is never an error.
//
// Main thread only, like the Haptics facade. The mixer and its output live until Shutdown (or
// the end of the process).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/audio_mixer.h"

namespace eng {

// Where the mixed samples go. Start begins pulling from the mixer (a device does so on its own
// thread); Stop ends it, after which the mixer is no longer touched by the output. An output
// that cannot start returns false and stays silent.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual std::string Name() const = 0;
    virtual bool Start(AudioMixer& mixer) = 0;
    virtual void Stop() = 0;
};

class Audio {
public:
    // The installed mixer; null when the run has none.
    static AudioMixer* mixer();
    // Installs `mixer`, and `output` when given, starting it. Returns whether the output started;
    // an output that does not start leaves no mixer installed (a silent run). Without an output
    // the caller renders the mixer itself, e.g. once a frame into a WavWriter.
    static bool Install(std::unique_ptr<AudioMixer> mixer, std::unique_ptr<AudioOutput> output = nullptr);
    // Stops the output and forgets the mixer.
    static void Shutdown();
};

// A 16-bit mono PCM WAV file written as samples come. The header's sizes are filled in by
// Finish; a write that fails makes Finish return false with the reason.
class WavWriter {
public:
    // Throws std::invalid_argument when the file cannot be created.
    explicit WavWriter(const std::string& path, int sampleRate = AudioMixer::kSampleRate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void Append(const std::int16_t* samples, int count);
    bool Finish(std::string& whyNot);

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint32_t samples_ = 0;
    bool failed_ = false;
    bool finished_ = false;
    int sampleRate_ = AudioMixer::kSampleRate;
};

}  // namespace eng
