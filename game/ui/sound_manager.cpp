/*
 * Bus events record which subtask runs and play the one-shots, while OnFrame compares that state
 * with the held tool and the player's settings and starts or stops loops to match. An id of 0
 * means no voice, and GameSound::Count means no sound.
 */
#include "game/ui/sound_manager.h"

#include "engine/input/input.h"
#include "engine/platform/audio.h"
#include "engine/scene/world.h"
#include "game/core/event_names.h"
#include "game/core/minigame_task_type.h"
#include "game/flow/game_manager.h"
#include "game/tools/tool_controller.h"

void SoundManager::OnEnabled() {
    // Read once per enabling: OnFrame stays idle until the next one even if a mixer appears later.
    running_ = eng::Audio::mixer() != nullptr;
    if (!running_) return;
    subscription_.Listen(EventName::OnMinigameTaskStart, this, &SoundManager::OnMinigameTaskStart)
        .Listen(EventName::OnMinigameTaskDone, this, &SoundManager::OnMinigameTaskDone)
        .Listen(EventName::OnTrashRemoved, this, &SoundManager::OnTrashRemoved)
        .Listen(EventName::OnObjectTouched, this, &SoundManager::OnObjectTouched);
}

void SoundManager::OnDisabled() {
    subscription_.Reset();
    if (eng::AudioMixer* mixer = eng::Audio::mixer()) {
        for (eng::AudioMixer::VoiceId voice : {toolLoop_, sizzleLoop_, tune_}) mixer->Stop(voice);
    }
    // With the ids at 0, the next enabling starts the tune and any wanted loop anew.
    toolLoop_ = sizzleLoop_ = tune_ = 0;
    toolSound_ = sizzleSound_ = GameSound::Count;
    running_ = false;
}

void SoundManager::OnAppPause(bool paused) {
    if (eng::AudioMixer* mixer = eng::Audio::mixer()) mixer->SetPaused(paused);
}

void SoundManager::OnMinigameTaskStart(SubtaskIdentifierPtr subtask) {
    runningType_ = subtask ? static_cast<int>(subtask->MinigameTaskType) : -1;
    // The first snore waits 0.8 game seconds after the start.
    nextSnore_ = static_cast<float>(world().clock().gameTime()) + 0.8f;
}

void SoundManager::OnMinigameTaskDone(SubtaskIdentifierPtr /*subtask*/) { runningType_ = -1; }

void SoundManager::OnTrashRemoved(eng::Ref<eng::Transform> /*item*/) { PlayGameSound(GameSound::Pop, 0.9f); }

void SoundManager::OnObjectTouched(bool caughtCar) {
    if (caughtCar) PlayGameSound(GameSound::MagnetClunk);
}

void SoundManager::KeepLoop(eng::AudioMixer::VoiceId& voice, GameSound& playing, GameSound sound, bool on,
                            float gain) {
    eng::AudioMixer* mixer = eng::Audio::mixer();
    // A change of sound stops the old voice and starts the new one in the same call: from sponge
    // to blower, Scrub ends and Blower begins. The gain is used only at the start, so a volume
    // changed later does not reach a loop already playing.
    if (playing != sound || !on) {
        mixer->Stop(voice);
        voice = 0;
        playing = GameSound::Count;
    }
    if (!on) return;
    if (voice == 0) {
        voice = PlayGameSound(sound, gain, 1.0f, true);
        playing = sound;
    }
}

void SoundManager::OnFrame() {
    eng::AudioMixer* mixer = eng::Audio::mixer();
    if (!running_ || mixer == nullptr) return;

    if (const GameManager* game = GameManager::Existing()) {
        const int sfx = game->Progress.sfxOn ? 1 : 0;
        const int music = game->Progress.musicOn ? 1 : 0;
        // The buses hear only of changes. The initial -1 equals neither 0 nor 1, so the first pass
        // with a game manager sends both states, before the tune below starts.
        if (sfx != sfxOn_) mixer->SetBusOn(eng::AudioBus::Effects, sfx == 1);
        if (music != musicOn_) mixer->SetBusOn(eng::AudioBus::Music, music == 1);
        sfxOn_ = sfx;
        musicOn_ = music;
    }
    if (tune_ == 0) tune_ = PlayGameSound(GameSound::Tune, musicVolume, 1.0f, true);

    // The tool's loop sounds while the finger holds the tool in a running subtask.
    GameSound toolSound = GameSound::Count;
    const ToolController* tools = ToolController::Existing();
    const bool held =
        tools != nullptr && tools->isToolEnabled && tools->isMouseDown && world().input().ScenePointerHeld();
    if (held && runningType_ >= 0) {
        switch (tools->CurrentTool) {
            case ToolType::PoolSponge:
                toolSound = GameSound::Scrub;
                break;
            case ToolType::LeafBlower:
                toolSound = GameSound::Blower;
                break;
            case ToolType::CarCrane:
                toolSound = GameSound::CraneMotor;
                break;
            // Mobilizer and MagnifyingGlass have no loop, so toolSound stays Count and KeepLoop
            // stops whatever was playing.
            default:
                break;
        }
    }
    KeepLoop(toolLoop_, toolSound_, toolSound, toolSound != GameSound::Count, toolLoopVolume);

    // The sizzle follows the subtask alone, whether or not a tool is held.
    KeepLoop(sizzleLoop_, sizzleSound_, GameSound::Sizzle,
             runningType_ == static_cast<int>(MinigameTaskType::HotItem), sizzleVolume);

    if (runningType_ == static_cast<int>(MinigameTaskType::Drunks)) {
        const float now = static_cast<float>(world().clock().gameTime());
        if (now >= nextSnore_) {
            // Three sleepers' voices, taking turns.
            constexpr float kPitches[] = {1.0f, 0.86f, 1.12f};
            PlayGameSound(GameSound::Snore, snoreVolume, kPitches[snores_++ % 3]);
            // Counted from now, not from the missed time, so a long frame yields one snore and no
            // backlog. The turn in snores_ carries over to the next subtask.
            nextSnore_ = now + snoreInterval;
        }
    }
}
