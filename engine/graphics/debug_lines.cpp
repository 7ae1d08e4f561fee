#include "engine/graphics/debug_lines.h"

#include <algorithm>
#include <cmath>

namespace eng {

DebugLines::DebugLines(World& world) : world_(world) {
    world.AddAdvanceHook([this] { Expire(); });
}

void DebugLines::Draw(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color, float duration) {
    ++drawn_;
    // A line with a nonsensical duration is still shown for its frame; one that is not finite
    // would never go.
    const float kept = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin());
    lines_.push_back({start, end, color, world_.clock().gameTime(), kept});
}

void DebugLines::Expire() {
    const double now = world_.clock().gameTime();
    lines_.erase(std::remove_if(lines_.begin(), lines_.end(),
                                [now](const DebugLine& line) {
                                    return now > line.drawnAt && now - line.drawnAt >= line.duration;
                                }),
                 lines_.end());
}

}  // namespace eng
