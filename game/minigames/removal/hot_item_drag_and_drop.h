#pragma once
// Carrying hot items with the finger, on the hot-item subtask's object. While dragging is
// allowed and the magnifying glass is the current tool, a touch on an object tagged "HotItem"
// (a cast against HotItemLayerMask) picks it up, and from the next frame the held item rides
// on the surface under the finger (a cast against LayerMask). Lifting the finger leaves the
// item where it is; it can be picked up again. Placing in a safe zone takes the item from the
// finger (HotItemSafeZone).
//
// The grab offset is measured from the surface point under the finger at pick-up, not from the
// touched point on the item: measured from the item's top, a carried item would sink into the
// floor by its own height. So an item stays where it is until the finger moves, and its pivot
// rides itemPositionGroundOffset above the surface. Only surfaces that face up carry an item: over
// a wall's face the item waits where it is rather than being pushed into the wall.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/layer_set.h"
#include "engine/physics/ray_hit.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class HotItemPair;

class HotItemDragAndDrop : public eng::Component {
public:
    static constexpr float kRayLength = 1000.0f;
    // The least upward share of a surface's normal for it to carry an item (about 60 degrees
    // of slope).
    static constexpr float kMinSurfaceUp = 0.5f;

    bool IsEnabled = false;
    eng::LayerSet LayerMask;         // the surfaces a held item follows
    eng::LayerSet HotItemLayerMask;  // what a new touch can pick up
    glm::vec3 itemPositionGroundOffset{0.0f, 0.1f, 0.0f};
    glm::vec3 itemPositionTouchOffset{0.0f};
    glm::vec3 hitPosition{0.0f};
    eng::Ref<eng::Transform> hotItemTR;  // the held item; empty when nothing is held
    eng::Ref<HotItemPair> currentHotItemPair;
    eng::Ref<eng::Transform> camTransform;

    void OnFirstFrame() override;
    void OnFrame() override;

    void ReleaseItem();
    eng::Ref<eng::Transform> GetCurrentItemTR() const { return hotItemTR; }

private:
    void PickUp(const eng::Ray& ray);
    void Carry(const eng::Ray& ray);
    // The surface point under the ray that a held item may lie on.
    bool SurfaceUnder(const eng::Ray& ray, glm::vec3& point) const;
};
