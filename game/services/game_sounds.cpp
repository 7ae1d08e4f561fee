#include "game/services/game_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/platform/audio.h"

namespace {

constexpr float kRate = static_cast<float>(eng::AudioMixer::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

// The names of the clips, by GameSound. "ui.click" is the name the engine's buttons play.
constexpr std::array<std::string_view, static_cast<std::size_t>(GameSound::Count)> kNames = {
    "scrub",  "blower", "crane_motor", "magnet_clunk", "pop",      "snore",
    "hiccup", "sizzle", "hiss",        "chime",        "ui.click", "tune"};

using Samples = std::vector<float>;

// A small fixed-seed noise source: the same sounds on every start.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One-pole filters, by cut-off frequency.
class LowPass {
public:
    explicit LowPass(float hz) : a_(1.0f - std::exp(-kTwoPi * hz / kRate)) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0.0f;
};

class HighPass {
public:
    explicit HighPass(float hz) : low_(hz) {}
    float operator()(float x) { return x - low_(x); }

private:
    LowPass low_;
};

std::size_t Count(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Attack then exponential decay (`decay` per second).
float Pluck(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) * decay);
}

// A loop's tail is folded over its head, so the seam has no step.
void Seamless(Samples& s, float seconds) {
    const std::size_t fade = std::min(Count(seconds), s.size() / 2);
    const std::size_t keep = s.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * w + s[keep + i] * (1.0f - w);
    }
    s.resize(keep);
}

void Normalise(Samples& s, float peak) {
    float top = 0.0f;
    for (float x : s) top = std::max(top, std::fabs(x));
    if (top <= 0.0f) return;
    for (float& x : s) x *= peak / top;
}

// The shape every effect shares: `seconds` of samples, each `at(t)` in time order (so filters,
// noise and phases captured by `at` keep their state from one sample to the next), a loop's tail
// folded over its head across `seam` seconds when given, then normalised to `peak`.
template <typename At>
Samples Synthesise(float seconds, float peak, At&& at, float seam = 0.0f) {
    Samples s(Count(seconds));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = at(static_cast<float>(i) / kRate);
    if (seam > 0.0f) Seamless(s, seam);
    Normalise(s, peak);
    return s;
}

Samples Scrub() {
    Noise noise(11);
    HighPass hp(700.0f);
    LowPass lp(2600.0f);
    return Synthesise(0.8f, 0.5f, [&](float t) {
        // Five strokes a second: the sponge going back and forth, with a little squeak on each.
        const float stroke = std::pow(std::fabs(std::sin(kTwoPi * 2.5f * t)), 0.6f);
        const float squeak = 0.12f * std::sin(kTwoPi * (1900.0f + 300.0f * std::sin(kTwoPi * 2.5f * t)) * t);
        return stroke * (lp(hp(noise.Next())) + squeak * stroke);
    });
}

Samples Blower() {
    Noise noise(23);
    LowPass air(1400.0f);
    LowPass hum(600.0f);
    return Synthesise(
        1.2f, 0.55f,
        [&](float t) {
            const float saw = 2.0f * std::fmod(110.0f * t, 1.0f) - 1.0f;
            const float motor = hum(saw) + 0.25f * std::sin(kTwoPi * 220.0f * t);
            const float gust = 0.8f + 0.2f * std::sin(kTwoPi * 1.0f * t);
            return 0.9f * air(noise.Next()) * gust + 0.35f * motor;
        },
        0.2f);
}

Samples CraneMotor() {
    LowPass body(300.0f);
    return Synthesise(1.0f, 0.45f, [&](float t) {
        const float square = std::sin(kTwoPi * 55.0f * t) > 0.0f ? 1.0f : -1.0f;
        const float wobble = 0.75f + 0.25f * std::sin(kTwoPi * 4.0f * t);
        const float whine =
            0.12f * std::sin(kTwoPi * 440.0f * t) * (0.7f + 0.3f * std::sin(kTwoPi * 2.0f * t));
        return body(square) * wobble + whine;
    });
}

Samples MagnetClunk() {
    Noise noise(37);
    LowPass thud(900.0f);
    float phase = 0.0f;
    return Synthesise(0.45f, 0.9f, [&](float t) {
        phase += kTwoPi * (50.0f + 60.0f * std::exp(-t * 18.0f)) / kRate;
        const float low = std::sin(phase) * Pluck(t, 0.002f, 11.0f);
        const float hit = thud(noise.Next()) * Pluck(t, 0.001f, 60.0f);
        const float ring = (0.3f * std::sin(kTwoPi * 620.0f * t) + 0.2f * std::sin(kTwoPi * 1373.0f * t)) *
                           Pluck(t, 0.001f, 9.0f);
        return low + 1.5f * hit + ring;
    });
}

Samples Pop() {
    float phase = 0.0f;
    return Synthesise(0.14f, 0.8f, [&](float t) {
        phase += kTwoPi * (380.0f + 1400.0f * std::min(1.0f, t / 0.05f)) / kRate;
        return std::sin(phase) * Pluck(t, 0.003f, 32.0f);
    });
}

Samples Snore() {
    Noise noise(41);
    LowPass breath(500.0f);
    LowPass buzz(380.0f);
    LowPass whistle(2500.0f);
    return Synthesise(1.7f, 0.55f, [&](float t) {
        // Breathing in with a rattle of the palate (a 42 Hz pulse), then out with a soft whistle.
        const float in = t < 1.0f ? std::sin(3.14159f * t) : 0.0f;
        const float pulse = std::fmod(42.0f * t, 1.0f) < 0.18f ? 1.0f : -0.2f;
        const float out = t >= 1.0f ? std::sin(3.14159f * (t - 1.0f) / 0.7f) : 0.0f;
        return in * (buzz(pulse) * 0.9f + breath(noise.Next()) * 0.6f) +
               out * (0.25f * whistle(noise.Next()) + 0.08f * std::sin(kTwoPi * 900.0f * t));
    });
}

Samples Hiccup() {
    Noise noise(43);
    LowPass breath(1800.0f);
    float phase = 0.0f;
    return Synthesise(0.25f, 0.7f, [&](float t) {
        phase += kTwoPi * (260.0f + 520.0f * std::min(1.0f, t / 0.06f)) / kRate;
        const float voice = std::sin(phase) + 0.3f * std::sin(2.0f * phase);
        return (voice * 0.8f + breath(noise.Next()) * 0.5f) * Pluck(t, 0.005f, 22.0f);
    });
}

Samples Sizzle() {
    Noise noise(53);
    Noise crackles(59);
    HighPass hp(3200.0f);
    float crackle = 0.0f;
    return Synthesise(
        1.2f, 0.35f,
        [&](float) {
            if (crackles.Next() > 0.9985f) crackle = 1.0f;
            crackle *= 0.995f;
            return hp(noise.Next()) * (0.35f + 0.9f * crackle);
        },
        0.2f);
}

Samples Hiss() {
    Noise noise(61);
    HighPass hp(2000.0f);
    LowPass soft(7000.0f);
    return Synthesise(0.9f, 0.6f, [&](float t) { return soft(hp(noise.Next())) * Pluck(t, 0.02f, 4.0f); });
}

Samples Chime() {
    // A small bell: inharmonic partials, the higher ones dying sooner.
    constexpr float kBase = 1046.5f;
    constexpr std::array<std::array<float, 3>, 4> kPartials = {
        {{1.0f, 1.0f, 3.5f}, {2.76f, 0.45f, 6.0f}, {5.4f, 0.25f, 10.0f}, {8.93f, 0.12f, 16.0f}}};
    return Synthesise(1.3f, 0.6f, [&](float t) {
        float v = 0.0f;
        for (const auto& p : kPartials)
            v += p[1] * std::sin(kTwoPi * kBase * p[0] * t) * Pluck(t, 0.002f, p[2]);
        return v;
    });
}

Samples Click() {
    Noise noise(67);
    return Synthesise(0.05f, 0.5f, [&](float t) {
        return (std::sin(kTwoPi * 1800.0f * t) + 0.3f * noise.Next()) * Pluck(t, 0.001f, 90.0f);
    });
}

float NoteHz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// Four bars at 112 beats a minute in C major: a plucked lead over a bass on the beat and a soft
// tick on the off-beats. Each note is added whole, wrapping round the end, so the loop is seamless.
Samples Tune() {
    constexpr float kBeat = 60.0f / 112.0f;
    constexpr int kBeats = 16;
    Samples s(Count(kBeat * kBeats));
    const auto add = [&s](float start, float seconds, float hz, float gain, float decay, bool soft) {
        const std::size_t from = Count(start);
        const std::size_t length = Count(seconds);
        for (std::size_t k = 0; k < length; ++k) {
            const float t = static_cast<float>(k) / kRate;
            const float phase = std::fmod(hz * t, 1.0f);
            // A triangle for the lead, a rounder sine-and-octave for the bass.
            const float wave = soft ? std::sin(kTwoPi * phase) + 0.3f * std::sin(2.0f * kTwoPi * phase)
                                    : 1.0f - 4.0f * std::fabs(phase - 0.5f);
            s[(from + k) % s.size()] += gain * wave * Pluck(t, 0.01f, decay);
        }
    };
    // Semitones from A4, -100 for a rest; two eighths a beat.
    constexpr std::array<int, 32> kLead = {3, 7, 10, 7,  12, 10, 7,  -100, 5, 8, 12, 8,  15, 12,   10, -100,
                                           3, 7, 10, 12, 15, 12, 10, 7,    5, 7, 8,  10, 7,  -100, 3,  -100};
    for (std::size_t n = 0; n < kLead.size(); ++n) {
        if (kLead[n] == -100) continue;
        add(static_cast<float>(n) * kBeat * 0.5f, kBeat * 1.2f, NoteHz(kLead[n]), 0.22f, 5.0f, false);
    }
    constexpr std::array<int, 4> kBass = {-21, -16, -19, -14};  // C, F, D, G under each bar
    for (int beat = 0; beat < kBeats; ++beat) {
        add(static_cast<float>(beat) * kBeat, kBeat * 0.9f, NoteHz(kBass[static_cast<std::size_t>(beat / 4)]),
            0.3f, 4.0f, true);
    }
    Noise noise(71);
    HighPass tick(6000.0f);
    for (int beat = 0; beat < kBeats; ++beat) {
        const std::size_t from = Count((static_cast<float>(beat) + 0.5f) * kBeat);
        for (std::size_t k = 0; k < Count(0.04f); ++k) {
            const float t = static_cast<float>(k) / kRate;
            s[(from + k) % s.size()] += 0.08f * tick(noise.Next()) * Pluck(t, 0.001f, 80.0f);
        }
    }
    Normalise(s, 0.5f);
    return s;
}

}  // namespace

void BuildGameSounds(eng::AudioMixer& mixer) {
    using eng::AudioBus;
    const auto add = [&mixer](GameSound sound, Samples samples, AudioBus bus = AudioBus::Effects) {
        mixer.AddClip(std::string(kNames[static_cast<std::size_t>(sound)]), std::move(samples), bus);
    };
    add(GameSound::Scrub, Scrub());
    add(GameSound::Blower, Blower());
    add(GameSound::CraneMotor, CraneMotor());
    add(GameSound::MagnetClunk, MagnetClunk());
    add(GameSound::Pop, Pop());
    add(GameSound::Snore, Snore());
    add(GameSound::Hiccup, Hiccup());
    add(GameSound::Sizzle, Sizzle());
    add(GameSound::Hiss, Hiss());
    add(GameSound::Chime, Chime());
    add(GameSound::Click, Click());
    add(GameSound::Tune, Tune(), AudioBus::Music);
}

eng::AudioMixer::VoiceId PlayGameSound(GameSound sound, float gain, float pitch, bool loop) {
    eng::AudioMixer* mixer = eng::Audio::mixer();
    if (mixer == nullptr || sound == GameSound::Count) return 0;
    return mixer->Play(mixer->FindClip(kNames[static_cast<std::size_t>(sound)]), gain, pitch, loop);
}
