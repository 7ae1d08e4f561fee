#include "game/minigames/removal/car.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/core/tool_type.h"
#include "game/minigames/removal/car_removal_subtask.h"
#include "game/services/haptics_manager.h"
#include "game/tools/tool_controller.h"

void Car::OnEnabled() { subscription_.Listen(EventName::OnCarPulled, this, &Car::CalculateMaxToolRange); }

void Car::OnFirstFrame() {
    startPosition = transform().position();
    startRotation = transform().rotation();
    parked_ = true;
}

void Car::CalculateMaxToolRange(glm::vec3 pos) {
    // The crane's entry of the tool list; a list without it is broken content, and the error
    // reaches the frame loop's log.
    const ToolInfo& crane =
        ToolController::instance()->Tools.at(static_cast<std::size_t>(ToolType::CarCrane));
    const float a = crane.BoundriesRangeFromStartPoint + kAreaMargin;
    minX = pos.x - a;
    maxX = pos.x + a;
    minZ = pos.z - a;
    maxZ = pos.z + a;
}

void Car::OnContactBegin(const eng::Contact& contact) {
    if (isOnMagnet || !contact.object) return;
    const int layer = contact.object->layer();
    if (layer == kBumpLayer) {
        HapticsManager::instance()->TriggerMediumImpact();
    } else if (layer == kDefaultLayer) {
        HapticsManager::instance()->TriggerMediumImpact();
        MoveCarInPoolIfNessessary();
    }
}

void Car::OnTriggerBegin(eng::Collider& other) {
    if (isOnMagnet || other.object().layer() != kLandingZoneLayer) return;
    // A car of a subtask lands only in that subtask's zone while it runs; anything else (the
    // previous plot's landed car inside the new pad, say) would hide the crane, drop what the
    // magnet holds and win a subtask that is not its own.
    if (CarRemovalSubtask* own = CarRemovalSubtask::OwnerOf(object())) {
        if (!own->IsRunning() || CarRemovalSubtask::OwnerOf(other.object()) != own) return;
        own->NoteOwnLanding();
    }
    Messenger<bool>::Broadcast(EventName::CarHasLanded, true);
}

void Car::MoveCarInPoolIfNessessary() {
    if (!parked_) return;
    eng::Transform& t = transform();
    // Each check reads the pose anew: a reset by one leaves nothing for the next to find.
    const auto putBack = [&] {
        t.SetPosition(startPosition);
        t.SetRotation(startRotation);
    };
    if (t.position().x > maxX || t.position().x < minX) putBack();
    if (t.position().z < minZ || t.position().z > maxZ) putBack();
    if (t.position().y < kLowestY) putBack();
}
