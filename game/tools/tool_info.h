#pragma once
// One tool of the tool controller: its objects, the plane finger motion moves it on, and its
// speeds and range. Authored in the scene as an entry of ToolController.Tools.
#include <tuple>

#include "engine/content/record_codec.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/tool_type.h"

struct ToolInfo {
    ::ToolType ToolType = ::ToolType::PoolSponge;  // descriptive: the list position selects
    eng::Ref<eng::SceneObject> ToolGO;             // shown while the tool is current
    eng::Ref<eng::Transform> ToolTR;               // moved by input
    ::MovementPlane MovementPlane = ::MovementPlane::XY;
    float rotationSpeed = 15.0f;
    float moveSpeed = 15.0f;                     // follow rate of the world position, per second
    float BoundriesRangeFromStartPoint = 10.0f;  // half edge of the movement box, world units
    float inputMoveSpeed = 5000.0f;              // gain from finger motion to tool motion
};

template <>
struct eng::RecordFields<ToolInfo> {
    static constexpr const char* name = "ToolInfo";
    static constexpr auto fields = std::make_tuple(
        eng::RecordMember("ToolType", &ToolInfo::ToolType), eng::RecordMember("ToolGO", &ToolInfo::ToolGO),
        eng::RecordMember("ToolTR", &ToolInfo::ToolTR),
        eng::RecordMember("MovementPlane", &ToolInfo::MovementPlane),
        eng::RecordMember("rotationSpeed", &ToolInfo::rotationSpeed),
        eng::RecordMember("moveSpeed", &ToolInfo::moveSpeed),
        eng::RecordMember("BoundriesRangeFromStartPoint", &ToolInfo::BoundriesRangeFromStartPoint),
        eng::RecordMember("inputMoveSpeed", &ToolInfo::inputMoveSpeed));
};
