#pragma once
// The autoplay player's finger on the current tool, moved as a person's is: put down in the
// middle of the screen, dragged at a natural speed so that the tool goes where the player wants
// it on the screen, lifted and put down again when the drag wanders far from the middle (as a
// person re-grips), and lifted when the play is over. It knows nothing of the tools' gains: it
// sees where the tool is and where it should go through the main camera, and moves the finger
// by the pixels between the two, which is right when the tool moves one to one with the finger.
//
// A person's speed is a speed in time, not per frame: at a low frame rate (a browser drawing
// with software GL takes up to 100 ms a frame) each frame's stride is as much longer as the
// frame was, so the tool keeps up with what the physics does in the same seconds.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/scene/world.h"

class ToolFinger {
public:
    // A person's finger moves at most this many pixels a frame on a 540 pixel wide screen, at
    // 60 frames a second (FrameScale scales it to the frame rate the game runs at).
    static constexpr float kNaturalPixelsPerFrame = 6.0f;

    // The last frame's length in frames of 60 a second: 1 at 60 frames a second (and before
    // the first frame), 6 at 10. Counts of frames that stand for a time grow by it.
    static float FrameScale(eng::World& world) {
        const float delta = world.clock().realDelta();
        if (!(delta > 0.0f)) return 1.0f;
        return std::clamp(delta * 60.0f, kFewestFramesScale, kMostFramesScale);
    }
    // The pixels a finger may move this frame on this screen.
    static float Stride(eng::World& world) {
        return kNaturalPixelsPerFrame * PixelScale(world) * FrameScale(world);
    }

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
    // Drags so that what the screen shows at world point `from` (the tool) moves towards what it
    // shows at `to`, at most `speed` of the natural finger speed this frame. Returns the pixels
    // still between the two, or a negative number when the camera shows neither.
    float DragTowards(eng::World& world, const glm::vec3& from, const glm::vec3& to, float speed = 1.0f) {
        const eng::Camera* camera = eng::Camera::main(world);
        if (camera == nullptr) return -1.0f;
        const glm::vec3 a = camera->ProjectToScreen(from);
        const glm::vec3 b = camera->ProjectToScreen(to);
        if (a.z <= 0.0f || b.z <= 0.0f) return -1.0f;
        glm::vec2 move = glm::vec2(b) - glm::vec2(a);
        const float length = glm::length(move);
        const float limit = Stride(world) * speed;
        if (length > limit) move *= limit / length;
        DragPixels(world, move);
        return length;
    }
    // Moves the finger by `pixels` on the screen.
    void DragPixels(eng::World& world, const glm::vec2& pixels) {
        if (glm::length(pixels) < 1e-4f) return;
        pointer_ += pixels;
        world.input().QueuePointer(eng::Input::PointerEvent::Move, pointer_);
    }
    void Release(eng::World& world) {
        if (down_) world.input().QueuePointer(eng::Input::PointerEvent::Up, pointer_);
        down_ = false;
    }
    bool down() const { return down_; }
    glm::vec2 pointer() const { return pointer_; }

    // Screens wider than 540 pixels take proportionally longer strides.
    static float PixelScale(eng::World& world) { return static_cast<float>(world.screen().width) / 540.0f; }

private:
    // A frame counts for at least a quarter (240 frames a second) and at most six (10 frames a
    // second: the window loop's longest frame).
    static constexpr float kFewestFramesScale = 0.25f;
    static constexpr float kMostFramesScale = 6.0f;
    // Past this fraction of the screen from the middle, the finger lets go and grips again.
    static constexpr float kRegripFraction = 0.3f;

    bool down_ = false;
    glm::vec2 pointer_{0.0f};
};
