#pragma once
// The root of a level's plot template: finds the plot's five minigame controllers (by the task
// type each reports, so the flow knows no minigame), builds the ordered list of its subtasks,
// tracks the current one and runs the plot view (the overview camera shot between subtasks).
#include <optional>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/core/plot_size.h"
#include "game/core/subscription.h"
#include "game/flow/subtask_identifier.h"

class MinigameTask;

class BuildingPlot : public eng::Component {
public:
    ::PlotSize PlotSize = ::PlotSize::Small;
    std::vector<eng::Ref<eng::SceneObject>> Plots;
    eng::Ref<eng::VirtualCamera> plotCamera;
    // The first controller of each kind on the plot object or below it.
    eng::Ref<MinigameTask> PoolCleaningController;
    eng::Ref<MinigameTask> CarRemovalController;
    eng::Ref<MinigameTask> GarbageRemovalController;
    eng::Ref<MinigameTask> DrunksController;
    eng::Ref<MinigameTask> HotItemController;
    // In play order; absent until built.
    std::optional<std::vector<SubtaskIdentifierPtr>> allSubtasks;
    SubtaskIdentifierPtr currentSubtask;

    void OnCreate() override { SetupLevel(); }
    void OnEnabled() override;

    void SetupLevel();
    void SetupSubtasks();
    const std::vector<SubtaskIdentifierPtr>& GetAllSubtasks();
    void UpdateHiddenSubtasks();
    void OnPlotView();
    void SetPlotCamera();
    void OnMinigameTaskStart(SubtaskIdentifierPtr si);
    void OnMinigameTaskDone(SubtaskIdentifierPtr si);
    // True when every subtask is done (also for none), and then clears currentSubtask.
    bool AllSubtaskDone();
    void PlotSizeChanged(::PlotSize plotSize1, ::PlotSize plotSize2);
    bool CheckIfPoolTaskExist() const;
    void DEBUG_FORCE_SUBTASK_DONE();

private:
    void FindControllers();
    bool IsOwn(const SubtaskIdentifierPtr& si);  // one of allSubtasks
    bool ControllersMissing() const;
    Subscription subscription_{*this};  // its bus listeners, while enabled
};
