/*
 * Finds the one UI element that answers for a screen point, then the button that its press goes
 * to. CollectUiNodes supplies the visible elements, TakesPointer picks those that can be hit, and
 * ButtonOf climbs from the hit element to its button.
 */
#include "engine/ui/ui_raycast.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace eng {
namespace {

template <typename Graphic>
bool HasTargetGraphic(const SceneObject& object) {
    for (const Graphic* g : object.FindAll<Graphic>()) {
        if (g->enabled() && g->takesTouches) return true;
    }
    return false;
}

bool HasEnabledButton(const SceneObject& object) {
    // The interactable flag is not asked here, so a locked button still stops the pointer from
    // reaching what lies beneath.
    for (const Button* b : object.FindAll<Button>()) {
        if (b->enabled()) return true;
    }
    return false;
}

bool TakesPointer(const SceneObject& object) {
    return HasTargetGraphic<Image>(object) || HasTargetGraphic<Text>(object) || HasEnabledButton(object);
}

}  // namespace

Button* ButtonOf(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (Button* b : t->object().FindAll<Button>()) {
            if (b->isLive()) return b;
        }
    }
    return nullptr;
}

UiHit RaycastUi(const World& world, glm::vec2 screenPoint) {
    const std::vector<UiNode> nodes = CollectUiNodes(world);
    // The list runs back to front, so walking it in reverse meets the topmost element first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const UiNode& node = *it;
        if (!node.group.blocksTouches || !node.screenRect.Contains(screenPoint)) continue;
        if (!TakesPointer(*node.object)) continue;
        UiHit hit;
        hit.object = Ref<SceneObject>(node.object);
        Button* button = ButtonOf(*node.object);
        // A button that is not interactable leaves hit.button empty but still ends the search,
        // with the object set.
        if (button != nullptr && button->IsInteractable()) hit.button = Ref<Button>(button);
        return hit;
    }
    return {};
}

}  // namespace eng
