#pragma once
// What the autoplay player's finger does to move the current tool: the tool controller moves a
// tool by the finger's pixels over the screen width times the tool's gain, per second, so a move
// of `move` metres on the ground (x and z) is this many pixels of drag this frame.
#include <glm/glm.hpp>

#include "engine/scene/world.h"
#include "game/tools/tool_controller.h"

inline glm::vec2 DragPixelsFor(eng::World& world, const ToolController& tools, const glm::vec3& move) {
    const float delta = world.clock().gameDelta() > 0.0f ? world.clock().gameDelta() : 1.0f / 60.0f;
    const float metresPerPixel =
        tools.currentToolInfo->inputMoveSpeed * delta / static_cast<float>(world.screen().width);
    return glm::vec2(move.x, move.z) / metresPerPixel;
}
