/*
 * Turns stored clips and queued commands into blocks of 16-bit samples. The calls that start or
 * steer voices only build a Command and Push it, so their effect waits for the next Render. Render
 * takes the queue, runs Apply on the commands in order, adds the active voices into a float
 * buffer, then limits and converts the sum. A voice slot with id 0 is free; Apply fills slots, and
 * Render frees them when a one-shot runs out or a fade-out ends.
 */
#include "engine/platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {

// Gains move by this much a sample: silence to full in about 5 ms.
constexpr float kGainStep = 1.0f / 220.0f;
// Headroom for a few voices at once before the soft limit.
constexpr float kMasterGain = 0.7f;

// The min and max stop the last step at the target, so a ramp lands on it exactly instead of
// swinging around it. Render relies on this when it tests a stopping voice for a gain of 0.
float StepTowards(float value, float target) {
    if (value < target) return std::min(target, value + kGainStep);
    return std::max(target, value - kGainStep);
}

// A soft knee above 0.5, so a pile of voices saturates gently instead of wrapping or clipping hard.
float Limit(float x) {
    const float a = std::fabs(x);
    if (a <= 0.5f) return x;
    const float over = a - 0.5f;
    // The curve leaves the knee with slope 1 and approaches 1 without passing it: an input of 1.0
    // has over = 0.5 and gives 0.5 + 0.5 / 2 = 0.75.
    const float shaped = 0.5f + over / (1.0f + 2.0f * over);
    return x < 0.0f ? -shaped : shaped;
}

}  // namespace

AudioMixer::AudioMixer() {
    // Both queues get the same room because Render swaps them; up to 256 commands a block need no
    // allocation on either side.
    pending_.reserve(256);
    applying_.reserve(256);
    voices_.resize(kMaxVoices);
}

AudioMixer::ClipId AudioMixer::AddClip(std::string name, std::vector<float> samples, AudioBus bus) {
    clips_.push_back(Clip{std::move(name), std::move(samples), bus});
    return static_cast<ClipId>(clips_.size()) - 1;
}

// Names are not checked for duplicates when added; the first clip of a name wins.
AudioMixer::ClipId AudioMixer::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) return static_cast<ClipId>(i);
    }
    return -1;
}

float AudioMixer::ClipSeconds(ClipId clip) const {
    if (clip < 0 || clip >= clipCount()) return 0.0f;
    return static_cast<float>(clips_[static_cast<std::size_t>(clip)].samples.size()) / kSampleRate;
}

void AudioMixer::Push(const Command& command) {
    const std::lock_guard<std::mutex> lock(commandsLock_);
    pending_.push_back(command);
}

AudioMixer::VoiceId AudioMixer::Play(ClipId clip, float gain, float pitch, bool loop) {
    // An empty clip is refused here because Render reads samples[at] without testing for an empty
    // vector.
    if (clip < 0 || clip >= clipCount() || clips_[static_cast<std::size_t>(clip)].samples.empty()) return 0;
    const VoiceId id = nextVoice_++;
    // The counter skips 0 when it wraps, since 0 means both "no voice" to callers and "free slot"
    // in voices_.
    if (nextVoice_ == 0) nextVoice_ = 1;
    Push(Command{Op::Play, id, clip, gain, pitch, loop});
    return id;
}

void AudioMixer::SetGain(VoiceId voice, float gain) {
    if (voice != 0) Push(Command{Op::Gain, voice, -1, gain, 1.0f, false});
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
    if (voice != 0) Push(Command{Op::Pitch, voice, -1, 0.0f, pitch, false});
}

void AudioMixer::Stop(VoiceId voice) {
    if (voice != 0) Push(Command{Op::Stop, voice, -1, 0.0f, 1.0f, false});
}

void AudioMixer::SetBusOn(AudioBus bus, bool on) {
    // The bus index travels in the clip field and the on/off state in flag; Apply reads them back
    // that way.
    Push(Command{Op::Bus, 0, static_cast<ClipId>(bus), 0.0f, 1.0f, on});
}

void AudioMixer::SetPaused(bool paused) { Push(Command{Op::Pause, 0, -1, 0.0f, 1.0f, paused}); }

// Searching for 0 yields a free slot. A command for a voice that has already ended finds nothing
// and has no effect. The pointer stays valid because voices_ keeps the size set in the
// constructor.
AudioMixer::Voice* AudioMixer::FindVoice(VoiceId id) {
    for (Voice& voice : voices_) {
        if (voice.id == id) return &voice;
    }
    return nullptr;
}

void AudioMixer::Apply(const Command& command) {
    switch (command.op) {
        case Op::Play: {
            const Clip& clip = clips_[static_cast<std::size_t>(command.clip)];
            // The target is tested, not the gain reached so far, so a bus still fading out already
            // refuses one-shots and one still fading in accepts them.
            const bool busOff = busTarget_[static_cast<int>(clip.bus)] <= 0.0f;
            if (!command.flag && (paused_ || busOff)) return;  // a stale one-shot is not worth hearing
            Voice* slot = FindVoice(0);
            if (slot == nullptr) {
                // Full: the one-shot nearest its end gives way; loops are kept.
                double bestLeft = 1e30;
                for (Voice& voice : voices_) {
                    if (voice.loop) continue;
                    // Counted in clip samples, not in time: pitch is left out of the comparison.
                    const double left =
                        static_cast<double>(clips_[static_cast<std::size_t>(voice.clip)].samples.size()) -
                        voice.position;
                    if (left < bestLeft) {
                        bestLeft = left;
                        slot = &voice;
                    }
                }
                // All the slots hold loops, so the new sound is dropped, although Play has already
                // returned an id for it.
                if (slot == nullptr) return;
            }
            *slot = Voice{command.voice,
                          command.clip,
                          0.0,
                          std::max(0.01f, command.pitch),
                          command.flag ? 0.0f : command.value,
                          command.value,
                          command.flag,
                          false};
            break;
        }
        case Op::Gain:
            if (Voice* voice = FindVoice(command.voice)) voice->targetGain = command.value;
            break;
        case Op::Pitch:
            if (Voice* voice = FindVoice(command.voice)) voice->pitch = std::max(0.01f, command.pitch);
            break;
        case Op::Stop:
            if (Voice* voice = FindVoice(command.voice)) {
                // The slot stays taken while the gain falls; Render frees it at 0. From a gain of
                // 0.5 that takes about 110 samples.
                voice->stopping = true;
                voice->targetGain = 0.0f;
            }
            break;
        case Op::Bus: {
            busTarget_[command.clip] = command.flag ? 1.0f : 0.0f;
            // With nothing sounding on the bus there is no click to soften: it switches at once.
            bool sounding = false;
            for (const Voice& voice : voices_) {
                sounding = sounding || (voice.id != 0 &&
                                        static_cast<int>(clips_[static_cast<std::size_t>(voice.clip)].bus) ==
                                            command.clip);
            }
            if (!sounding) busGain_[command.clip] = busTarget_[command.clip];
            break;
        }
        case Op::Pause:
            paused_ = command.flag;
            break;
    }
}

void AudioMixer::Render(std::int16_t* out, int frames) {
    {
        const std::lock_guard<std::mutex> lock(commandsLock_);
        // applying_ was cleared after the last block, so the game side gets back an empty vector
        // that keeps its capacity.
        std::swap(pending_, applying_);
    }
    // Commands are applied before the pause test, otherwise the one that ends a pause would never
    // be seen.
    for (const Command& command : applying_) Apply(command);
    applying_.clear();

    if (frames <= 0) return;
    if (paused_) {
        std::fill(out, out + frames, std::int16_t{0});
        return;
    }
    if (scratch_.size() < static_cast<std::size_t>(frames)) scratch_.resize(static_cast<std::size_t>(frames));
    std::fill(scratch_.begin(), scratch_.begin() + frames, 0.0f);

    for (Voice& voice : voices_) {
        if (voice.id == 0) continue;
        const Clip& clip = clips_[static_cast<std::size_t>(voice.clip)];
        const int bus = static_cast<int>(clip.bus);
        const std::vector<float>& samples = clip.samples;
        const double length = static_cast<double>(samples.size());
        // Each voice ramps its own copy from the same starting value, so voices sharing a bus fade
        // together; busGain_ itself moves on after the loop.
        float busGain = busGain_[bus];
        for (int i = 0; i < frames; ++i) {
            if (voice.position >= length) {
                if (!voice.loop) {
                    voice.id = 0;
                    break;
                }
                voice.position -= length;
            }
            const std::size_t at = static_cast<std::size_t>(voice.position);
            const float frac = static_cast<float>(voice.position - static_cast<double>(at));
            // Past the last sample a loop blends into its first one, which keeps the seam smooth,
            // while a one-shot holds its last value.
            const std::size_t next = at + 1 < samples.size() ? at + 1 : (voice.loop ? 0 : at);
            // Linear interpolation: position 2.25 gives three quarters of sample 2 and one quarter
            // of sample 3.
            const float sample = samples[at] + (samples[next] - samples[at]) * frac;
            voice.gain = StepTowards(voice.gain, voice.targetGain);
            busGain = StepTowards(busGain, busTarget_[bus]);
            scratch_[static_cast<std::size_t>(i)] += sample * voice.gain * busGain;
            voice.position += voice.pitch;
            if (voice.stopping && voice.gain <= 0.0f) {
                voice.id = 0;
                break;
            }
        }
    }
    // The bus ramps advance once per sample, whatever the number of voices on them.
    for (int bus = 0; bus < 2; ++bus) {
        // A block of 110 frames moves the gain by 0.5, the same distance the per-sample steps
        // above covered.
        const float step = kGainStep * static_cast<float>(frames);
        busGain_[bus] = busGain_[bus] < busTarget_[bus] ? std::min(busTarget_[bus], busGain_[bus] + step)
                                                        : std::max(busTarget_[bus], busGain_[bus] - step);
    }
    for (int i = 0; i < frames; ++i) {
        const float mixed = Limit(scratch_[static_cast<std::size_t>(i)] * kMasterGain);
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixed, -1.0f, 1.0f) * 32767.0f));
    }
}

}  // namespace eng
