#pragma once
// The sound mixer: clips in memory, voices that play them, two buses (effects and music), one
// mono stream of 16-bit samples out.
//
// Two sides, two threads. The game side (main thread) adds clips, then starts, stops and
// steers voices; each call only queues a command, under a lock held for a push, so a frame
// never waits for the mixing. The output side (an audio device's own thread, or the main thread
// once a frame when a run writes its sound to a file) calls Render, which takes the queued
// commands in one swap and mixes outside the lock. Voices belong to the output side alone.
//
// Clips are added before the first Render and never change afterwards, so the output side
// reads them without a lock. Gains move towards their targets over a few milliseconds: a loop
// faded in or out, a bus switched off, never clicks.
//
// While paused the output is silence and nothing advances; a one-shot asked for while paused
// or on a bus that is off is dropped (it would be stale by the time it could be heard), loops
// keep their place and come back on resume.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class AudioBus { Effects, Music };

class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kMaxVoices = 32;
    using ClipId = int;             // index of a clip; -1 for none
    using VoiceId = std::uint32_t;  // 0 for none

    AudioMixer();

    // Game side, before the first Render: keeps `samples` (-1..1, kSampleRate a second).
    ClipId AddClip(std::string name, std::vector<float> samples, AudioBus bus);
    ClipId FindClip(std::string_view name) const;  // -1 when there is none of that name
    int clipCount() const { return static_cast<int>(clips_.size()); }
    // Seconds of a clip, 0 for an unknown one.
    float ClipSeconds(ClipId clip) const;

    // Game side: starts a voice (0 when `clip` is unknown). `pitch` scales the playback rate.
    VoiceId Play(ClipId clip, float gain = 1.0f, float pitch = 1.0f, bool loop = false);
    void SetGain(VoiceId voice, float gain);  // ramps there
    void SetPitch(VoiceId voice, float pitch);
    void Stop(VoiceId voice);  // fades out, then frees the voice
    void SetBusOn(AudioBus bus, bool on);
    void SetPaused(bool paused);

    // Output side: mixes the next `frames` samples into `out`.
    void Render(std::int16_t* out, int frames);

private:
    struct Clip {
        std::string name;
        std::vector<float> samples;
        AudioBus bus;
    };
    enum class Op { Play, Gain, Pitch, Stop, Bus, Pause };
    struct Command {
        Op op;
        VoiceId voice = 0;
        ClipId clip = -1;
        float value = 0.0f;
        float pitch = 1.0f;
        bool flag = false;
    };
    struct Voice {
        VoiceId id = 0;  // 0: free
        ClipId clip = -1;
        double position = 0.0;
        float pitch = 1.0f;
        float gain = 0.0f;
        float targetGain = 0.0f;
        bool loop = false;
        bool stopping = false;
    };

    void Push(const Command& command);
    void Apply(const Command& command);
    Voice* FindVoice(VoiceId id);

    std::vector<Clip> clips_;  // fixed once rendering starts

    std::mutex commandsLock_;
    std::vector<Command> pending_;  // game side, under commandsLock_
    VoiceId nextVoice_ = 1;         // game side

    // Output side only.
    std::vector<Command> applying_;
    std::vector<Voice> voices_;
    float busGain_[2] = {1.0f, 1.0f};
    float busTarget_[2] = {1.0f, 1.0f};
    bool paused_ = false;
    std::vector<float> scratch_;
};

}  // namespace eng
