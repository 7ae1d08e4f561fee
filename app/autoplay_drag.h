#pragma once
// The autoplay player's finger on the current tool: put down in the middle of the screen, moved
// as far as the tool should go, lifted and put down again when the drag wanders far from the
// middle (as a person re-grips), and lifted when the play is over. The tool controller moves a
// tool by the finger's pixels over the screen width times the tool's gain, per second.
#include <cmath>
#include <glm/glm.hpp>

#include "engine/scene/world.h"
#include "game/tools/tool_controller.h"

class ToolFinger {
public:
    // Call once a frame before dragging: false when this frame's event went to putting the
    // finger down or lifting it to re-grip (no drag then).
    bool Grip(eng::World& world) {
        const glm::vec2 middle(static_cast<float>(world.screen().width) * 0.5f,
                               static_cast<float>(world.screen().height) * 0.5f);
        if (!down_) {
            pointer_ = middle;
            world.input().QueuePointer(eng::Input::PointerEvent::Down, pointer_);
            down_ = true;
            return false;
        }
        if (std::abs(pointer_.x - middle.x) > kRegripFraction * middle.x * 2.0f ||
            std::abs(pointer_.y - middle.y) > kRegripFraction * middle.y * 2.0f) {
            Release(world);
            return false;
        }
        return true;
    }
    // Drags the tool by `move` metres on the ground (x and z).
    void DragBy(eng::World& world, const ToolController& tools, const glm::vec3& move) {
        const float delta = world.clock().gameDelta() > 0.0f ? world.clock().gameDelta() : 1.0f / 60.0f;
        const float metresPerPixel =
            tools.currentToolInfo->inputMoveSpeed * delta / static_cast<float>(world.screen().width);
        pointer_ += glm::vec2(move.x, move.z) / metresPerPixel;
        world.input().QueuePointer(eng::Input::PointerEvent::Move, pointer_);
    }
    void Release(eng::World& world) {
        if (down_) world.input().QueuePointer(eng::Input::PointerEvent::Up, pointer_);
        down_ = false;
    }
    bool down() const { return down_; }

private:
    // Past this fraction of the screen from the middle, the finger lets go and grips again.
    static constexpr float kRegripFraction = 0.3f;

    bool down_ = false;
    glm::vec2 pointer_{0.0f};
};
