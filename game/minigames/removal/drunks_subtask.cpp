#include "game/minigames/removal/drunks_subtask.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/minigames/removal/drunk.h"
#include "game/minigames/removal/drunks_drag_and_drop.h"
#include "game/minigames/removal/rag_doll_controller.h"

void DrunksSubtask::OnCreate() {
    MinigameSubtask::OnCreate();
    if (auto* dragging = object().Find<DrunksDragAndDrop>())
        drunksDragAndDrop = eng::Ref<DrunksDragAndDrop>(*dragging);
    allRagDolls.clear();
    for (RagDollController* ragdoll : object().FindAllInTree<RagDollController>())
        allRagDolls.emplace_back(*ragdoll);
    allDrunks.clear();
    for (Drunk* drunk : object().FindAllInTree<Drunk>()) allDrunks.emplace_back(*drunk);
}

void DrunksSubtask::OnFirstFrame() { SetAllRagDolls(true); }

void DrunksSubtask::SetAllRagDolls(bool toRagdoll) {
    for (const auto& ragdoll : allRagDolls) {
        if (ragdoll) ragdoll->TurnToRagDoll(toRagdoll, true);
    }
}

void DrunksSubtask::StartSubtask() {
    BroadcastOwnCamera();
    EnableDrunks(true);
    SetSnoozeParticle(true);
    drunksDragAndDrop->IsInputEnabled = true;
}

void DrunksSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    isDone_ = true;
    drunksDragAndDrop->IsInputEnabled = false;
    // With input off the drag no longer sees the finger lift: a bone still held would hang on
    // the spring for the rest of the level.
    drunksDragAndDrop->ReleaseItem();
    EnableDrunks(false);
    eng::Log::Message("SubtaskDone Drunks");
}

void DrunksSubtask::EnableDrunks(bool on) {
    for (const auto& drunk : allDrunks) {
        if (drunk) drunk->EnableCounting(on);
    }
}

void DrunksSubtask::SetSnoozeParticle(bool on) {
    for (const auto& drunk : allDrunks) {
        if (drunk) drunk->SetSnoozeParticle(on);
    }
}

void DrunksSubtask::SetBoozeParticle(bool on) {
    for (const auto& drunk : allDrunks) {
        if (drunk) drunk->SetBoozeParticle(on);
    }
}

void DrunksSubtask::OnDrunkDone() {
    // A drunk that woke just before the done button ended the subtask is done two seconds
    // later: its report would land on whichever subtask runs by then.
    if (isDone_) return;
    int done = 0;
    for (const auto& drunk : allDrunks) done += drunk && drunk->isDone ? 1 : 0;
    progress = static_cast<float>(done) / static_cast<float>(allDrunks.size());
    Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, progress);
}
