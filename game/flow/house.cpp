/*
 * Turns the placement sent with OnActiveFloorChange into two switches, one for the second floor
 * and one for the roof. The start of a plot view takes the same path as Outdoor.
 */
#include "game/flow/house.h"

#include "game/core/event_names.h"

void House::OnEnabled() {
    subscription_.Listen(EventName::OnActiveFloorChange, this, &House::SetActiveFloor);
    subscription_.Listen(EventName::OnPlotViewTransitionStart, this, &House::OnPlotViewTransitionStart);
}

void House::SetActiveFloor(SubtaskPlacement subtaskPlacement) {
    bool showSecondFloor = false;
    bool showRoof = false;
    switch (subtaskPlacement) {
        case SubtaskPlacement::Outdoor:
            showSecondFloor = true;
            showRoof = true;
            break;
        // Both flags stay false, since the second floor and the roof would cover this floor.
        case SubtaskPlacement::FirstFloor:
            break;
        case SubtaskPlacement::SecoundFloor:
            showSecondFloor = true;
            break;
        default:
            return;  // an unknown placement changes nothing
    }
    if (secondFloor) secondFloor->Switch(showSecondFloor);
    if (roof) roof->Switch(showRoof);
}
