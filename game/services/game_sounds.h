#pragma once
// The game's sounds: every effect and the tune, synthesised in code when a run that can be
// heard starts (no sample files), and the one call that gameplay makes to play one.
//
// PlayGameSound does nothing when the run has no mixer (headless, tests, no audio device), so
// callers never ask first. Whether effects and music are heard at all is the player's setting
// (sfxOn, musicOn), applied to the mixer's buses by the SoundManager each frame.
#include <cstdint>

#include "engine/platform/audio_mixer.h"

enum class GameSound : std::int32_t {
    Scrub,        // loop: the sponge on the tiles
    Blower,       // loop: the leaf blower's motor and air
    CraneMotor,   // loop: the crane moving
    MagnetClunk,  // the magnet catching a car
    Pop,          // a piece of garbage vanishing
    Snore,        // a sleeping drunk
    Hiccup,       // a drunk waking up
    Sizzle,       // loop: hot items glowing
    Hiss,         // a hot item set down in its safe zone
    Chime,        // one star of the win screen
    Click,        // a button
    Tune,         // loop, music bus: the background tune
    Count
};

// Synthesises every GameSound into `mixer` (about 20 seconds of samples; a few tens of
// milliseconds). The mixer must not be rendering yet.
void BuildGameSounds(eng::AudioMixer& mixer);

// A one-shot of `sound` at `gain`, its pitch scaled by `pitch`. Returns the voice (0 when
// nothing plays); loops are started the same way with `loop`.
eng::AudioMixer::VoiceId PlayGameSound(GameSound sound, float gain = 1.0f, float pitch = 1.0f,
                                       bool loop = false);
