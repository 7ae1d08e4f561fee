#pragma once
// Operations on a transform's direct children.
#include <vector>

#include "engine/scene/transform.h"

class TransformEx {
public:
    // Schedules every direct child's object for destruction at the end of the frame.
    static eng::Transform& QF_DestroyAllChildren(eng::Transform& transform);
    // Destroys every direct child's object (inactive ones too) at once.
    static eng::Transform& QF_DestroyImmediateAllChildren(eng::Transform& transform);
};

class TransformExtensions {
public:
    // The direct children in depth-first order; inactive ones only when asked.
    static std::vector<eng::Transform*> QF_GetFirstLevelChildren(eng::Transform& parent,
                                                                 bool includeInactive);
};
