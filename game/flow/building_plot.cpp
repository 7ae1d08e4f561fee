/*
 * Builds the plot's ordered subtask list from its five controllers and follows the running subtask
 * through bus events. SetupLevel finds the controllers and then flattens their subtasks into
 * allSubtasks, which GetAllSubtasks also builds on demand. A start event for one of these subtasks
 * makes it current; a done event brings back the plot view after a delay. LevelManager sets isDone
 * on a finished subtask, and AllSubtaskDone reads those flags to tell when the level is over.
 */
#include "game/flow/building_plot.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/event_names.h"
#include "game/core/gui_configuration.h"
#include "game/core/messenger.h"
#include "game/flow/level_manager.h"
#include "game/flow/minigame_task.h"

// How long after the plot camera's blend the plot-view controls open.
constexpr float kPlotViewSettleTime = 0.2f;

void BuildingPlot::OnEnabled() {
    subscription_.Listen(EventName::OnMinigameTaskStart, this, &BuildingPlot::OnMinigameTaskStart);
    subscription_.Listen(EventName::OnMinigameTaskDone, this, &BuildingPlot::OnMinigameTaskDone);
}

void BuildingPlot::SetupLevel() {
    FindControllers();
    SetupSubtasks();
}

// Clears the five fields first, because the loop fills only empty ones: a controller left from an
// earlier search would otherwise keep its place. A task type without a field gets nullptr from
// fieldOf and is skipped.
void BuildingPlot::FindControllers() {
    PoolCleaningController = {};
    CarRemovalController = {};
    GarbageRemovalController = {};
    DrunksController = {};
    HotItemController = {};
    const auto fieldOf = [this](MinigameTaskType type) -> eng::Ref<MinigameTask>* {
        switch (type) {
            case MinigameTaskType::PoolCleaning:
                return &PoolCleaningController;
            case MinigameTaskType::CarRemoval:
                return &CarRemovalController;
            case MinigameTaskType::GarbageRemoval:
                return &GarbageRemovalController;
            case MinigameTaskType::Drunks:
                return &DrunksController;
            case MinigameTaskType::HotItem:
                return &HotItemController;
        }
        return nullptr;
    };
    // Depth first, as a look-up by kind would go: the first controller of a kind wins.
    for (MinigameTask* task : object().FindAllInTree<MinigameTask>(true)) {
        eng::Ref<MinigameTask>* field = fieldOf(task->TaskType());
        if (field != nullptr && !*field) *field = eng::Ref<MinigameTask>(*task);
    }
}

bool BuildingPlot::ControllersMissing() const {
    return !PoolCleaningController || !CarRemovalController || !GarbageRemovalController ||
           !DrunksController || !HotItemController;
}

void BuildingPlot::SetupSubtasks() {
    // Starts from a fresh list, so a second call replaces the entries instead of appending them
    // again.
    allSubtasks.emplace();
    // GetAllSubtasks can lead here before SetupLevel has run, with the fields still empty.
    if (ControllersMissing()) FindControllers();
    // The play order of the level: cars before the pool, garbage before the hot items. A
    // missing controller is broken content: the logged error names its kind.
    const std::pair<const eng::Ref<MinigameTask>*, const char*> inPlayOrder[] = {
        {&CarRemovalController, "CarRemovalController"},
        {&GarbageRemovalController, "GarbageRemovalController"},
        {&PoolCleaningController, "PoolCleaningController"},
        {&DrunksController, "DrunksController"},
        {&HotItemController, "HotItemController"}};
    for (const auto& [controller, kind] : inPlayOrder) {
        if (!*controller) throw eng::EmptyRefError(std::string("Ref<") + kind + "> used but never assigned.");
        for (auto& identifier : (*controller)->GetSubtaskGuiIdenitfiers())
            allSubtasks->push_back(std::move(identifier));
    }
    UpdateHiddenSubtasks();
}

const std::vector<SubtaskIdentifierPtr>& BuildingPlot::GetAllSubtasks() {
    if (!allSubtasks) SetupSubtasks();
    return *allSubtasks;
}

// Needs the filled list, so SetupSubtasks calls it last. Each decider overwrites the flag and the
// last one in the list settles it: with the first of two cars done and the second not, the pool
// subtasks get false, then true, and stay hidden. Without a decider the flags keep their values.
void BuildingPlot::UpdateHiddenSubtasks() {
    const auto hideWhileUndone = [this](MinigameTaskType decider, MinigameTaskType hidden) {
        for (const auto& a : *allSubtasks) {
            if (a->MinigameTaskType != decider) continue;
            for (const auto& b : *allSubtasks) {
                if (b->MinigameTaskType == hidden) b->isHidden = !a->isDone;
            }
        }
    };
    hideWhileUndone(MinigameTaskType::CarRemoval, MinigameTaskType::PoolCleaning);
    hideWhileUndone(MinigameTaskType::GarbageRemoval, MinigameTaskType::HotItem);
}

void BuildingPlot::OnPlotView() {
    Messenger<>::Broadcast(EventName::OnPlotViewTransitionStart);
    SetPlotCamera();
    // The wait uses the same blend time that SetPlotCamera sends: for a blend of 1 second the done
    // event follows after 1.2 seconds.
    eng::Tweens(world()).CallAfterInPlay(
        GUIConfiguration::instance()->toSubtaskBlendTime + kPlotViewSettleTime,
        [] { Messenger<>::Broadcast(EventName::OnPlotViewTransitionDone); });
}

void BuildingPlot::SetPlotCamera() {
    Messenger<eng::Ref<eng::VirtualCamera>, float>::Broadcast(
        EventName::ChangeCamera, plotCamera, GUIConfiguration::instance()->toSubtaskBlendTime);
}

bool BuildingPlot::IsOwn(const SubtaskIdentifierPtr& si) {
    const auto& subtasks = GetAllSubtasks();
    return std::find(subtasks.begin(), subtasks.end(), si) != subtasks.end();
}

void BuildingPlot::OnMinigameTaskStart(SubtaskIdentifierPtr si) {
    // Another plot's subtask (the previous level's plot lives on for a moment) is not this
    // plot's current one, nor does its end bring back this plot's view.
    if (!IsOwn(si)) return;
    currentSubtask = std::move(si);
    // Sent after currentSubtask is set, because LevelManager::OnProgressChanged writes the value
    // to the current subtask: in the reverse order the 0 would land on the previous one.
    Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, 0.0f);
}

void BuildingPlot::OnMinigameTaskDone(SubtaskIdentifierPtr si) {
    if (!IsOwn(si)) return;
    // Bound to this plot: a plot destroyed meanwhile shows no plot view.
    eng::Ref<BuildingPlot> self(this);
    // LevelManager::OnSubtaskDone waits the same delay before it checks for the end of the level,
    // so the plot view is scheduled after the last subtask too.
    eng::Tweens(world()).CallAfterInPlay(GUIConfiguration::instance()->subtaskDoneDelay,
                                         [self] { self->OnPlotView(); });
}

bool BuildingPlot::AllSubtaskDone() {
    const auto& subtasks = GetAllSubtasks();
    const bool allDone =
        std::all_of(subtasks.begin(), subtasks.end(), [](const auto& s) { return s->isDone; });
    // Without a current subtask, LevelManager::OnProgressChanged ignores progress reports that
    // still arrive.
    if (allDone) currentSubtask.reset();
    return allDone;
}

void BuildingPlot::PlotSizeChanged(::PlotSize /*plotSize1*/, ::PlotSize plotSize2) {
    eng::Log::Message("PlotSizeChanged " + eng::EnumName(PlotSize));
    // The index in Plots is the numeric value of the size: for value 1, Plots[1] is switched on
    // and the others off. Empty entries are skipped, and a value beyond the list switches
    // everything off.
    for (std::size_t i = 0; i < Plots.size(); ++i) {
        if (Plots[i]) Plots[i]->Switch(static_cast<int>(i) == static_cast<int>(plotSize2));
    }
}

bool BuildingPlot::CheckIfPoolTaskExist() const {
    // Being const, this does not build the list as GetAllSubtasks does; before that, the answer is
    // false whatever the controllers hold.
    if (!allSubtasks) return false;
    return std::any_of(allSubtasks->begin(), allSubtasks->end(),
                       [](const auto& s) { return s->MinigameTaskType == MinigameTaskType::PoolCleaning; });
}

// Ends the current subtask of the level manager's plot, which need not be this one; a subtask must
// have been started.
void BuildingPlot::DEBUG_FORCE_SUBTASK_DONE() { LevelManager::instance()->OnSubtaskDone(); }
