/*
 * Flattens the scene's UI into a draw list. The walker goes down from each root, handing every
 * child its parent's finished state (canvas, scale, rectangle, groups), so each object needs only
 * one layout step. The sort afterwards brings the nodes into drawing order.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace eng {
namespace {

struct WalkState {
    const Canvas* canvas = nullptr;
    float scale = 1.0f;
    Rect rect;  // canvas units
    GroupState group;
};

class Walker {
public:
    explicit Walker(std::vector<UiNode>& out) : out_(out) {}

    // Objects above the first canvas are walked only to find canvases.
    void Visit(SceneObject& object, const WalkState* parent) {
        // Returning here drops the whole subtree, not just this object; the disabled canvas below
        // does the same.
        if (!object.isActiveInTree()) return;
        WalkState state;
        const Canvas* canvasHere = object.Find<Canvas>();
        if (canvasHere != nullptr && !canvasHere->enabled()) return;
        if (parent == nullptr) {
            if (canvasHere == nullptr) {
                VisitChildren(object, nullptr);
                return;
            }
            state.canvas = canvasHere;
            state.scale = canvasHere->ScaleFactor();
            state.rect = {glm::vec2(0.0f), canvasHere->CanvasSize()};
            state.group = GroupState{}.WithGroupsOf(object);
        } else {
            state = *parent;
            // A nested canvas changes only which canvas the node names and so its sort order. Its
            // rectangle is laid out like any other child's, and the scale stays that of the
            // outermost canvas.
            if (canvasHere != nullptr) state.canvas = canvasHere;
            state.rect = ChildRect(object, parent->rect);
            state.group = parent->group.WithGroupsOf(object);
        }
        // The index is the list's size before this node is added, so it is unique and the sort
        // below has no ties. Nodes walked as 0, 1, 2 with sort orders 0, 5, 0 end up as 0, 2, 1.
        out_.push_back({&object, state.canvas, state.rect.Scaled(state.scale), state.group,
                        state.canvas->sortOrder, static_cast<int>(out_.size())});
        VisitChildren(object, &state);
    }

private:
    void VisitChildren(SceneObject& object, const WalkState* state) {
        for (Transform* child : object.transform().children()) Visit(child->object(), state);
    }

    std::vector<UiNode>& out_;
};

}  // namespace

void CollectUiNodes(const World& world, std::vector<UiNode>& out) {
    out.clear();
    Walker walker(out);
    world.ForEachRoot([&walker](SceneObject& root) { walker.Visit(root, nullptr); });
    // By sort order, then walk order: what a stable sort gives, without its buffer.
    std::sort(out.begin(), out.end(), [](const UiNode& a, const UiNode& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.hierarchyIndex < b.hierarchyIndex;
    });
}

std::vector<UiNode> CollectUiNodes(const World& world) {
    std::vector<UiNode> nodes;
    CollectUiNodes(world, nodes);
    return nodes;
}

}  // namespace eng
