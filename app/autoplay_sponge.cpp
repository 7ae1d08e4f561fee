#include "app/autoplay_sponge.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay_drag.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/minigames/cleaning/pool_cleaning_subtask.h"
#include "game/tools/tool_controller.h"

namespace {

// The sponge's brush is 0.35 m wide each way: rows this far apart overlap, and the rows keep this
// far inside the water's edge so that the brush still reaches it.
constexpr float kRowSpacing = 0.3f;
constexpr float kEdgeInset = 0.2f;
// The finger at two thirds of its natural speed: slow enough for the brush to lay its dabs close
// together.
constexpr float kSpeed = 0.67f;

int Rows(float low, float high) {
    return std::max(1, static_cast<int>(std::ceil((high - low) / kRowSpacing)) + 1);
}

}  // namespace

glm::vec3 AutoplaySponge::Waypoint(const glm::vec2& low, const glm::vec2& high, float height) const {
    const int rows = Rows(low.y, high.y);
    const int row = waypoint_ / 2;
    // Every other sweep runs between the rows of the one before.
    const float shift = sweeps_ % 2 == 0 ? 0.0f : 0.5f;
    const float z = std::min(high.y, low.y + (static_cast<float>(row) + shift) * kRowSpacing);
    // Back and forth: even rows left to right, odd rows right to left.
    const bool atEnd = (waypoint_ % 2 == 1) != (row % 2 == 1);
    return {atEnd ? high.x : low.x, height, rows == 1 ? (low.y + high.y) * 0.5f : z};
}

void AutoplaySponge::BeforeFrame(eng::World& world, PoolCleaningSubtask& subtask) {
    const ToolController* tools = ToolController::instance();
    if (tools == nullptr || !tools->currentToolTransform || !tools->currentToolInfo ||
        !subtask.paintChangeProgress)
        return;
    if (!finger_.Grip(world)) return;

    // The water's top face, a unit box under its transform, as a world rectangle on the ground.
    const glm::mat4& toWorld = subtask.paintChangeProgress->object().transform().localToWorld();
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const float x : {-0.5f, 0.5f})
        for (const float z : {-0.5f, 0.5f}) {
            const glm::vec4 corner = toWorld * glm::vec4(x, 0.5f, z, 1.0f);
            low = glm::min(low, glm::vec2(corner.x, corner.z));
            high = glm::max(high, glm::vec2(corner.x, corner.z));
        }
    low += kEdgeInset;
    high -= kEdgeInset;
    high = glm::max(low, high);

    // Where the screen shows the sponge: it has reached a waypoint within a few centimetres.
    const glm::vec3 sponge = tools->currentToolTransform->position();
    glm::vec3 goal = Waypoint(low, high, sponge.y);
    if (glm::length(glm::vec2(goal.x - sponge.x, goal.z - sponge.z)) < 0.05f) {
        if (++waypoint_ >= 2 * Rows(low.y, high.y)) {
            waypoint_ = 0;
            ++sweeps_;
        }
        goal = Waypoint(low, high, sponge.y);
    }
    goal.y = sponge.y;
    finger_.DragTowards(world, sponge, goal, kSpeed);
}

void AutoplaySponge::Release(eng::World& world) { finger_.Release(world); }
