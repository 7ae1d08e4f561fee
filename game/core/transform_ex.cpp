/*
 * Destroys or collects the direct children of a transform. The deferred variant walks the live
 * child list, while the immediate one works on a list gathered beforehand.
 */
#include "game/core/transform_ex.h"

#include "engine/scene/world.h"

eng::Transform& TransformEx::QF_DestroyAllChildren(eng::Transform& transform) {
    for (eng::Transform* child : transform.children()) transform.object().world().Destroy(child->object());
    return transform;
}

eng::Transform& TransformEx::QF_DestroyImmediateAllChildren(eng::Transform& transform) {
    // Loops over a copy, because DestroyAtOnce changes the parent's child list during the loop.
    for (eng::Transform* child : TransformExtensions::QF_GetFirstLevelChildren(transform, true)) {
        transform.object().world().DestroyAtOnce(child->object());
    }
    return transform;
}

std::vector<eng::Transform*> TransformExtensions::QF_GetFirstLevelChildren(eng::Transform& parent,
                                                                           bool includeInactive) {
    std::vector<eng::Transform*> children;
    parent.object().VisitDepthFirst(includeInactive, [&](eng::SceneObject& object) {
        // The visit reaches deeper descendants too; this parent test drops them.
        if (object.transform().parent() == &parent) children.push_back(&object.transform());
        return true;
    });
    return children;
}
