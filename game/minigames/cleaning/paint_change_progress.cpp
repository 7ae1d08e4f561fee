#include "game/minigames/cleaning/paint_change_progress.h"

#include "engine/paint/paintable_surface.h"
#include "engine/scene/scene_object.h"
#include "game/core/event_names.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/messenger.h"
#include "game/services/haptics_manager.h"

void PaintChangeProgress::OnCreate() {
    changeCounter = eng::Ref<eng::ChangeCounter>(object().Find<eng::ChangeCounter>());
    progress = 0.0f;
    startRatio = 1.0f;
    currentRatio = 0.0f;
    hapticsPercentage = hapticsFrequency;
}

void PaintChangeProgress::OnFrame() {
    if (calculateProgress) GetCurrentProgress();
}

void PaintChangeProgress::GetCurrentProgress() {
    if (!calculateProgress || !changeCounter) return;
    const float r = changeCounter->ratio();
    tmp = r;
    float p = 0.0f;
    if (r < startRatio) {
        startRatio = r;
        p = (currentRatio - r) / (1.0f - r);
    } else {
        currentRatio = r;
        // A pool that was clean from its first reading (nothing lowered the ratio below 1) is
        // done, not 0 / 0.
        p = startRatio < 1.0f ? (r - startRatio) / (1.0f - startRatio) : 1.0f;
    }
    progress = p;
    if (p >= GameplayConfiguration::instance()->minimumProgressToTaskDone) {
        calculateProgress = false;
        // Counted clean, every pixel is within the counter's threshold of the clean look, but a
        // faint trace of the stains can still show: at done the surface takes its clean look.
        if (eng::PaintableSurface* surface = changeCounter->surface.get()) surface->ResetToReference();
        HapticsManager::instance()->TriggerSuccess();
    }
    if (p >= hapticsPercentage) {
        hapticsPercentage += hapticsFrequency;
        HapticsManager::instance()->TriggerLightImpact();
    }
    if (p != 0.0f) Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, p);
}
