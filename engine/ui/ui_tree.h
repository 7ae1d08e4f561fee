#pragma once
// The visible UI of a world as a flat list in drawing order (back to front): what the renderer
// draws and what the pointer is tested against.
//
// An object is listed when it is active and lies under a Canvas whose component, and that of
// every canvas above it, is enabled. The order is ascending canvas sortOrder (the nearest
// canvas's), and within one sortOrder the hierarchy order: roots in creation order, each object
// before its children, earlier siblings before later ones. So later siblings and children are
// drawn over earlier ones.
//
// The pointers in a UiNode are valid only until the scene changes: use the list within the call
// that made it.
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect.h"

namespace eng {

class Canvas;
class SceneObject;
class World;

struct UiNode {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;  // the nearest canvas above (or on) the object
    Rect screenRect;                 // pixels, origin bottom left
    GroupState group;                // combined canvas groups above (and on) the object
    int sortOrder = 0;
    int hierarchyIndex = 0;  // position in the walk, for stable ordering
};

std::vector<UiNode> CollectUiNodes(const World& world);
// The same into `out` (cleared first), for callers that keep the list from frame to frame and
// so allocate nothing in a steady frame.
void CollectUiNodes(const World& world, std::vector<UiNode>& out);

}  // namespace eng
