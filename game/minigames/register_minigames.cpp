// Registration of the minigame controllers and subtasks.
#include "engine/content/registry.h"
#include "game/minigames/cleaning/blower_controller.h"
#include "game/minigames/cleaning/garbage_removal_controller.h"
#include "game/minigames/cleaning/paint_progress.h"
#include "game/minigames/cleaning/pool_cleaning_controller.h"
#include "game/minigames/cleaning/pool_stains_randomizer.h"
#include "game/minigames/cleaning/trash_item.h"
#include "game/minigames/removal/car_removal_controller.h"
#include "game/minigames/removal/drunks_controller.h"
#include "game/minigames/removal/hot_item_controller.h"

namespace {

template <typename Subtask>
eng::TypeBuilder<Subtask> SubtaskFields(eng::TypeBuilder<Subtask> builder) {
    return builder.Field("ToolCenterPositionTransform", &Subtask::ToolCenterPositionTransform)
        .Method("StartSubtask", &Subtask::StartSubtask)
        .Method("SubtaskDone", &Subtask::SubtaskDone);
}

template <typename Controller>
void RegisterController(const std::string& name) {
    eng::Registry::Instance().Component<Controller>(name).Field("subtasks", &Controller::subtasks);
}

}  // namespace

// The ragdolls and the drunks (register_drunks.cpp).
void RegisterDrunkTypes();

void RegisterMinigameTypes() {
    auto& registry = eng::Registry::Instance();
    RegisterController<PoolCleaningController>("PoolCleaningController");
    RegisterController<CarRemovalController>("CarRemovalController");
    RegisterController<GarbageRemovalController>("GarbageRemovalController");
    RegisterController<DrunksController>("DrunksController");
    RegisterController<HotItemController>("HotItemController");

    registry.Component<PaintChangeProgress>("PaintChangeProgress")
        .Field("calculateProgress", &PaintChangeProgress::calculateProgress)
        .Method("StartUpdatingProgress", &PaintChangeProgress::StartUpdatingProgress)
        .Method("GetCurrentProgress", &PaintChangeProgress::GetCurrentProgress);
    registry.Component<PoolStainsRandomizer>("PoolStainsRandomizer")
        .Field("stainDecals", &PoolStainsRandomizer::stainDecals)
        .Field("maxOffset", &PoolStainsRandomizer::maxOffset)
        .Field("numberOfStains", &PoolStainsRandomizer::numberOfStains);
    registry.Component<PaintProgress>("PaintProgress")
        .Field("counters", &PaintProgress::counters)
        .Field("channel", &PaintProgress::channel)
        .Field("inverse", &PaintProgress::inverse)
        .Field("decimalPlaces", &PaintProgress::decimalPlaces)
        .Field("format", &PaintProgress::format);
    SubtaskFields(registry.Component<PoolCleaningSubtask>("PoolCleaningSubtask"))
        .Field("paintChangeProgress", &PoolCleaningSubtask::paintChangeProgress);
    SubtaskFields(registry.Component<GarbageRemovalSubtask>("GarbageRemovalSubtask"))
        .Field("trashItems", &GarbageRemovalSubtask::trashItems)
        .Field("SubtaskPlacement", &GarbageRemovalSubtask::SubtaskPlacement);
    registry.Component<TrashItem>("TrashItem")
        .Method("PlayDissapearAnimation", &TrashItem::PlayDissapearAnimation);
    registry.Component<BlowerController>("BlowerController");
    SubtaskFields(registry.Component<CarRemovalSubtask>("CarRemovalSubtask"));
    SubtaskFields(registry.Component<DrunksSubtask>("DrunksSubtask"))
        .Field("walkDestinationTR", &DrunksSubtask::walkDestinationTR)
        .Method("OnDrunkDone", &DrunksSubtask::OnDrunkDone);
    RegisterDrunkTypes();
    SubtaskFields(registry.Component<HotItemSubtask>("HotItemSubtask"))
        .Field("SubtaskPlacement", &HotItemSubtask::SubtaskPlacement);
}
