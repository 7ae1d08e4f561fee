#pragma once
// The root of a level's plot template: finds the plot's five minigame controllers, builds the
// ordered list of its subtasks, tracks the current one and runs the plot view (the overview
// camera shot between subtasks).
#include <optional>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/core/subscription.h"
#include "game/flow/plot_size.h"
#include "game/flow/subtask_identifier.h"

class PoolCleaningController;
class CarRemovalController;
class GarbageRemovalController;
class DrunksController;
class HotItemController;

class BuildingPlot : public eng::Component {
public:
    ::PlotSize PlotSize = ::PlotSize::Small;
    std::vector<eng::Ref<eng::SceneObject>> Plots;
    eng::Ref<eng::VirtualCamera> plotCamera;
    eng::Ref<::PoolCleaningController> PoolCleaningController;
    eng::Ref<::CarRemovalController> CarRemovalController;
    eng::Ref<::GarbageRemovalController> GarbageRemovalController;
    eng::Ref<::DrunksController> DrunksController;
    eng::Ref<::HotItemController> HotItemController;
    // In play order; absent until built.
    std::optional<std::vector<SubtaskIdentifierPtr>> allSubtasks;
    SubtaskIdentifierPtr currentSubtask;

    void OnCreate() override { SetupLevel(); }
    void OnEnabled() override;
    void OnDisabled() override;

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
    Subscription subscription_;  // its bus listeners, while enabled
};
