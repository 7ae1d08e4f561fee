#pragma once
// The sounds that follow the state of play rather than a single moment: the tool's loop while
// the finger holds it (sponge, blower, crane), the sizzle of hot items and the snores of
// sleeping drunks while their subtask runs, and the tune. It also applies the player's sfxOn and
// musicOn to the mixer's buses, silences everything while the application is paused, and plays
// the one-shots of bus events (a piece of garbage gone, the magnet catching a car).
//
// In a run without a mixer (headless, tests) it does nothing at all: it neither listens on the
// bus nor reads anything, so such runs trace exactly as they did before sound existed.
#include "engine/platform/audio_mixer.h"
#include "engine/scene/transform.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/subscription.h"
#include "game/flow/subtask_identifier.h"
#include "game/services/game_sounds.h"

class SoundManager : public SingletonBehaviour<SoundManager> {
public:
    float toolLoopVolume = 0.8f;
    float musicVolume = 0.35f;
    float snoreVolume = 0.5f;
    float snoreInterval = 2.6f;  // game seconds between two snores
    float sizzleVolume = 0.4f;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;

    void OnMinigameTaskStart(SubtaskIdentifierPtr subtask);
    void OnMinigameTaskDone(SubtaskIdentifierPtr subtask);
    void OnTrashRemoved(eng::Ref<eng::Transform> item);
    void OnObjectTouched(bool caughtCar);

private:
    // Keeps `voice` playing `sound` at `gain` while `on`, else fades it out.
    void KeepLoop(eng::AudioMixer::VoiceId& voice, GameSound& playing, GameSound sound, bool on, float gain);

    Subscription subscription_;
    bool running_ = false;  // a mixer was there when enabled
    int runningType_ = -1;  // MinigameTaskType of the running subtask, -1 for none
    eng::AudioMixer::VoiceId toolLoop_ = 0;
    GameSound toolSound_ = GameSound::Count;
    eng::AudioMixer::VoiceId sizzleLoop_ = 0;
    GameSound sizzleSound_ = GameSound::Count;
    eng::AudioMixer::VoiceId tune_ = 0;
    float nextSnore_ = 0.0f;
    int snores_ = 0;
    int sfxOn_ = -1;  // the bus states last sent, -1 before the first
    int musicOn_ = -1;
};
