#pragma once
// A parked car that the crane's magnet can lift (its object, on the "Car" layer 12, carries the
// rigid body and the colliders). While it is not on the magnet it reacts to what it lands on:
// a "Bump" (layer 8) gives a haptic knock; the ground (layer 0) a knock too, and a car that came
// down outside the allowed area around the crane, or deeper than 2 m below the plot, is put back
// where it was parked; a landing zone's trigger (layer 14) reports "CarHasLanded". A car that
// belongs to a car-removal subtask (one above it) reports only a zone of that same subtask, and
// only while the subtask runs.
//
// The allowed area is the crane's movement box widened by 5 m, around the crane's position when
// it finished appearing ("OnCarPulled"). The parked pose is taken on the car's first frame; a
// touch that arrives before it (physics steps before the first frame of a newly spawned car)
// has no parked pose to go back to and resets nothing.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "game/core/subscription.h"

class Car : public eng::Component {
public:
    static constexpr int kBumpLayer = 8;
    static constexpr int kDefaultLayer = 0;
    static constexpr int kCarLayer = 12;
    static constexpr int kLandingZoneLayer = 14;
    // A ground touch below this world height puts the car back.
    static constexpr float kLowestY = -2.0f;
    // How much wider than the crane's movement box the allowed area is, each way.
    static constexpr float kAreaMargin = 5.0f;

    bool isOnMagnet = false;
    glm::vec3 startPosition{0.0f};
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;

    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnContactBegin(const eng::Contact& contact) override;
    void OnTriggerBegin(eng::Collider& other) override;

    void CalculateMaxToolRange(glm::vec3 pos);
    void MoveCarInPoolIfNessessary();

private:
    Subscription subscription_{*this};
    bool parked_ = false;  // startPosition and startRotation hold the parked pose
};
