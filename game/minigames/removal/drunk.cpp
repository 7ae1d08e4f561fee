/*
 * Two sources feed the same hipsMoveDistance: the hips' own travel, measured each frame, and the
 * bonus for bumps. Only CountHipsTravel compares the sum with the wake-up distance, so a bump that
 * completes it wakes the drunk at the next frame's count. Waking switches isEnable off, which
 * silences both sources. Walking has its own flag and runs independently of the counting.
 */
#include "game/minigames/removal/drunk.h"

#include "engine/camera/camera.h"
#include "engine/content/spawn.h"
#include "engine/core/log.h"
#include "engine/platform/number_text.h"
#include "engine/scene/look_rotation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/assets_configuration.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/while_alive.h"
#include "game/minigames/removal/drunks_drag_and_drop.h"
#include "game/minigames/removal/drunks_subtask.h"
#include "game/minigames/removal/rag_doll_controller.h"
#include "game/services/game_sounds.h"
#include "game/services/haptics_manager.h"

void Drunk::OnCreate() {
    if (DrunksSubtask* subtask = object().FindInAncestors<DrunksSubtask>())
        ds = eng::Ref<DrunksSubtask>(*subtask);
    snoozeEmit = SnoozeVFX;
    boozeEmit = BoozeVFX;
}

void Drunk::OnFrame() {
    if (isEnable) CountHipsTravel();
    if (isWalking) Walk();
}

// Switching either way starts again from zero at the hips' present place, so earlier movement is
// forgotten. HipsTR must be set by then.
void Drunk::EnableCounting(bool on) {
    isEnable = on;
    startHipsPosition = HipsTR->position();
    lastHipsPosition = startHipsPosition;
    hipsMoveDistance = 0.0f;
}

void Drunk::CountHipsTravel() {
    const glm::vec3 hips = HipsTR->position();
    const float d = glm::distance(hips, lastHipsPosition);
    tmpDist = d;
    // With an epsilon of 0.1 and steps of 0.04 in one direction, the distances read 0.04, 0.08,
    // 0.12; only the third is added, as 0.12, and moves the reference point.
    if (d >= movementEpsilon) {
        hipsMoveDistance += d;
        lastHipsPosition = hips;
    }
    if (hipsMoveDistance >= GameplayConfiguration::instance()->wakeupMoveDistance) {
        WakeUp();
        // Without this return, a drunk also out of the picture would wake twice in one frame and
        // report done twice.
        return;
    }
    // A sleeper knocked out of the picture (flung by another one dragged into it) is out of a
    // finger's reach for good: it wakes as if shaken awake, so that the subtask can still end.
    const eng::Camera* camera = eng::Camera::main(world());
    if (camera != nullptr && !camera->Shows(hips)) {
        eng::Log::Message(object().name() + ": knocked out of sight, wakes up");
        WakeUp();
    }
}

void Drunk::WakeUp() {
    if (auto* dragging = object().FindInAncestors<DrunksDragAndDrop>()) dragging->ReleaseItem();
    if (auto* ragdoll = object().Find<RagDollController>()) {
        ragdoll->SetTransformToRagdollPostion();
        ragdoll->OnWakeUp();
    }
    SetBoozeParticle(true);
    SetSnoozeParticle(false);
    // The travelled distance stays above the limit, so without this the next frame would wake the
    // drunk again.
    isEnable = false;
    eng::Tweens(world()).CallAfterInPlay(2.0f, WhileAlive(*this, [](Drunk& drunk) {
                                             // Set before the call, so the subtask already finds
                                             // this drunk done when it is told.
                                             drunk.isDone = true;
                                             drunk.ds->OnDrunkDone();
                                         }));
    HapticsManager::instance()->TriggerSuccess();
    PlayGameSound(GameSound::Hiccup);
}

void Drunk::DrunkOnCollision(glm::vec3 collsionPosition) {
    if (!isEnable) return;
    const auto& clock = world().clock();
    const int frame = static_cast<int>(clock.frameNumber());
    // Several bones may touch in the same frame; only the first counted one passes.
    if (frame <= lastHitFrame) return;
    const float now = static_cast<float>(clock.gameTime());
    const float offset = GameplayConfiguration::instance()->ragdollHitTimeOffset;
    // With an offset of 0.5 and a hit at 10.0, one at 10.3 is ignored and one at 10.5 counts. Zero
    // lets the first hit through.
    if (lastHitTime != 0.0f && lastHitTime + offset > now) return;
    eng::Log::Message("collsion BONK  " + eng::NumberText(lastHitTime) + " <  " +
                      eng::NumberText(now + offset) + "   " + std::to_string(lastHitFrame) +
                      " <= " + std::to_string(frame));
    lastHitTime = now;
    lastHitFrame = frame;
    eng::SceneObject& effect =
        eng::SpawnTemplate(world(), AssetsConfiguration::instance()->ragdollHit_vfx_prefab.path);
    effect.transform().SetPosition(collsionPosition + glm::vec3(0.0f, 0.2f, 0.0f));
    effect.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    hipsMoveDistance += GameplayConfiguration::instance()->ragdollHitDistanceBonus;
}

void Drunk::Walk() {
    // The first call only picks the destination and starts a one-second turn. Steps begin with the
    // next frame, while the turn is still going on.
    if (!walkDestinationTR) {
        walkDestinationTR = ds->walkDestinationTR;
        const glm::vec3 toward = walkDestinationTR->position() - transform().position();
        eng::Tweens(world()).Rotate(transform(), eng::QuatToEuler(eng::LookRotation(toward)), 1.0f);
        return;
    }
    const glm::vec3 v = walkDestinationTR->position() - transform().position();
    // Stopping half a unit short also keeps normalize away from a zero vector.
    if (glm::length(v) > 0.5f) {
        transform().SetPosition(transform().position() +
                                glm::normalize(v) * GameplayConfiguration::instance()->DrunkWalkSpeed *
                                    world().clock().gameDelta());
    } else {
        isWalking = false;
        object().Switch(false);
    }
}

void Drunk::SetBoozeParticle(bool on) {
    if (boozeEmit) boozeEmit->emitter.enabled = on;
}

void Drunk::SetSnoozeParticle(bool on) {
    if (snoozeEmit) snoozeEmit->emitter.enabled = on;
}
