#include "game/flow/house.h"

#include "game/core/messenger.h"

void House::OnEnabled() {
    Messenger<SubtaskPlacement>::AddListener("OnActiveFloorChange", {this, &House::SetActiveFloor});
    Messenger<>::AddListener("OnPlotViewTransitionStart", {this, &House::OnPlotViewTransitionStart});
}

void House::OnDisabled() {
    Messenger<SubtaskPlacement>::RemoveListener("OnActiveFloorChange", {this, &House::SetActiveFloor});
    Messenger<>::RemoveListener("OnPlotViewTransitionStart", {this, &House::OnPlotViewTransitionStart});
}

void House::SetActiveFloor(SubtaskPlacement subtaskPlacement) {
    bool showSecondFloor = false;
    bool showRoof = false;
    switch (subtaskPlacement) {
        case SubtaskPlacement::Outdoor:
            showSecondFloor = true;
            showRoof = true;
            break;
        case SubtaskPlacement::FirstFloor:
            break;
        case SubtaskPlacement::SecoundFloor:
            showSecondFloor = true;
            break;
        default:
            return;  // an unknown placement changes nothing
    }
    if (secondFloor) secondFloor->SetActive(showSecondFloor);
    if (roof) roof->SetActive(showRoof);
}
