// Registration of the minigame controllers and subtasks.
#include "engine/content/registry.h"
#include "game/minigames/cleaning/blower_controller.h"
#include "game/minigames/cleaning/garbage_removal_controller.h"
#include "game/minigames/cleaning/paint_progress.h"
#include "game/minigames/cleaning/pool_cleaning_controller.h"
#include "game/minigames/cleaning/pool_stains_randomizer.h"
#include "game/minigames/cleaning/trash_item.h"
#include "game/minigames/removal/car.h"
#include "game/minigames/removal/car_removal_controller.h"
#include "game/minigames/removal/crane_controller.h"
#include "game/minigames/removal/drunks_controller.h"
#include "game/minigames/removal/hot_item_controller.h"
#include "game/minigames/removal/hot_item_drag_and_drop.h"
#include "game/minigames/removal/hot_item_pair.h"
#include "game/minigames/removal/hot_item_safe_zone.h"
#include "game/minigames/removal/magnete_controller.h"

namespace {

// Adds what the subtask types have in common and returns the builder, so the caller can chain the
// type's own members behind it. `Subtask` must declare or inherit all three members, or the
// instantiation does not compile.
template <typename Subtask>
eng::TypeBuilder<Subtask> SubtaskFields(eng::TypeBuilder<Subtask> builder) {
    return builder.Field("ToolCenterPositionTransform", &Subtask::ToolCenterPositionTransform)
        .Method("StartSubtask", &Subtask::StartSubtask)
        .Method("SubtaskDone", &Subtask::SubtaskDone);
}

// `Controller` appears in no parameter, so callers must name it explicitly; the registered name is
// passed separately and has to be kept in step by hand.
template <typename Controller>
void RegisterController(const std::string& name) {
    eng::Registry::Instance().Component<Controller>(name).Field("subtasks", &Controller::subtasks);
}

}  // namespace

// The ragdolls and the drunks (register_drunks.cpp).
void RegisterDrunkTypes();

// One call covers the controllers, the subtasks and their helper components, including the drunks'
// types through RegisterDrunkTypes.
void RegisterMinigameTypes() {
    auto& registry = eng::Registry::Instance();
    // These five controllers differ only in type and name; `subtasks` is the single field each one
    // registers.
    RegisterController<PoolCleaningController>("PoolCleaningController");
    RegisterController<CarRemovalController>("CarRemovalController");
    RegisterController<GarbageRemovalController>("GarbageRemovalController");
    RegisterController<DrunksController>("DrunksController");
    RegisterController<HotItemController>("HotItemController");

    // The ratios and the haptic threshold stay unregistered, as OnCreate resets them. Calling
    // GetCurrentProgress by name has no effect while `calculateProgress` is false.
    registry.Component<PaintChangeProgress>("PaintChangeProgress")
        .Field("calculateProgress", &PaintChangeProgress::calculateProgress)
        .Method("StartUpdatingProgress", &PaintChangeProgress::StartUpdatingProgress)
        .Method("GetCurrentProgress", &PaintChangeProgress::GetCurrentProgress);
    // `numberOfStains` may exceed the list: 5 stains with 3 stampers gives three stains and one
    // warning.
    registry.Component<PoolStainsRandomizer>("PoolStainsRandomizer")
        .Field("stainDecals", &PoolStainsRandomizer::stainDecals)
        .Field("maxOffset", &PoolStainsRandomizer::maxOffset)
        .Field("numberOfStains", &PoolStainsRandomizer::numberOfStains);
    // `percent` is left out because every frame overwrites it. A negative `decimalPlaces` is
    // treated as 0.
    registry.Component<PaintProgress>("PaintProgress")
        .Field("counters", &PaintProgress::counters)
        .Field("channel", &PaintProgress::channel)
        .Field("inverse", &PaintProgress::inverse)
        .Field("decimalPlaces", &PaintProgress::decimalPlaces)
        .Field("format", &PaintProgress::format);
    // StartSubtask uses this reference without testing it, so it must be set before the pool
    // subtask starts.
    SubtaskFields(registry.Component<PoolCleaningSubtask>("PoolCleaningSubtask"))
        .Field("paintChangeProgress", &PoolCleaningSubtask::paintChangeProgress);
    // `SubtaskPlacement` here is the member, which shares its name with its type. `startCount` is
    // public but not registered.
    SubtaskFields(registry.Component<GarbageRemovalSubtask>("GarbageRemovalSubtask"))
        .Field("trashItems", &GarbageRemovalSubtask::trashItems)
        .Field("SubtaskPlacement", &GarbageRemovalSubtask::SubtaskPlacement);
    // No fields: the start position, distance and animation flag are state the piece keeps while
    // running.
    registry.Component<TrashItem>("TrashItem")
        .Method("PlayDissapearAnimation", &TrashItem::PlayDissapearAnimation);
    // Registered by name alone, with no fields or methods.
    registry.Component<BlowerController>("BlowerController");
    // With `isSent` already true, SetWinState ignores every landing and progress is never
    // reported.
    SubtaskFields(registry.Component<CarRemovalSubtask>("CarRemovalSubtask"))
        .Field("isSent", &CarRemovalSubtask::isSent);
    // The order of `ropePoints` is the order of the rope's vertices. CraneController tests the
    // rope renderer, the magnet controller and the chain and magnet transforms before use, so any
    // of these may be empty.
    registry.Component<CraneController>("CraneController")
        .Field("craneTR", &CraneController::craneTR)
        .Field("chainTR", &CraneController::chainTR)
        .Field("magneteTR", &CraneController::magneteTR)
        .Field("magneteController", &CraneController::magneteController)
        .Field("ropeRenderer", &CraneController::ropeRenderer)
        .Field("ropePoints", &CraneController::ropePoints)
        .Method("ShowCrane", &CraneController::ShowCrane)
        .Method("UpdateRope", &CraneController::UpdateRope)
        .Method("UnparentMagnetInNextFrame", &CraneController::UnparentMagnetInNextFrame);
    // CraneController also calls these three methods directly, from its OnFrame.
    registry.Component<MagneteController>("MagneteController")
        .Field("aimTR", &MagneteController::aimTR)
        .Method("UpdateAimPosition", &MagneteController::UpdateAimPosition)
        .Method("KillScalingTween", &MagneteController::KillScalingTween)
        .Method("BreakJoint", &MagneteController::BreakJoint);
    // The method does nothing until the car's first frame has recorded its parked pose.
    registry.Component<Car>("Car").Method("MoveCarInPoolIfNessessary", &Car::MoveCarInPoolIfNessessary);
    SubtaskFields(registry.Component<DrunksSubtask>("DrunksSubtask"))
        .Field("walkDestinationTR", &DrunksSubtask::walkDestinationTR)
        .Method("OnDrunkDone", &DrunksSubtask::OnDrunkDone);
    // Runs between the drunks' and the hot items' subtasks, on the same call path, so no separate
    // start-up call is needed for it.
    RegisterDrunkTypes();
    // As with the garbage subtask, the placement is a member named like its type.
    SubtaskFields(registry.Component<HotItemSubtask>("HotItemSubtask"))
        .Field("SubtaskPlacement", &HotItemSubtask::SubtaskPlacement)
        .Method("OnHotItemDone", &HotItemSubtask::OnHotItemDone);
    registry.Component<HotItemPair>("HotItemPair")
        .Field("isDone", &HotItemPair::isDone)
        .Field("endZone", &HotItemPair::endZone)
        .Field("itemEndPosition", &HotItemPair::itemEndPosition)
        .Method("ShowEndZone", &HotItemPair::ShowEndZone)
        .Method("SetPairAsDone", &HotItemPair::SetPairAsDone);
    // The registered name is spelled `capactiy`, exactly like the member; altering the string
    // alters the name under which the field is known.
    registry.Component<HotItemSafeZone>("HotItemSafeZone")
        .Field("capactiy", &HotItemSafeZone::capactiy)
        .Field("visuals", &HotItemSafeZone::visuals);
    // `LayerMask` and `HotItemLayerMask` are two separate settings and are registered separately.
    registry.Component<HotItemDragAndDrop>("HotItemDragAndDrop")
        .Field("IsEnabled", &HotItemDragAndDrop::IsEnabled)
        .Field("LayerMask", &HotItemDragAndDrop::LayerMask)
        .Field("HotItemLayerMask", &HotItemDragAndDrop::HotItemLayerMask)
        .Field("itemPositionGroundOffset", &HotItemDragAndDrop::itemPositionGroundOffset)
        .Method("ReleaseItem", &HotItemDragAndDrop::ReleaseItem);
}
