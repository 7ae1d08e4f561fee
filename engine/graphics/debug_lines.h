#pragma once
// Debug lines: straight segments that code draws for a while to show what it sees (a contact,
// a ray), with no object or component behind them. The renderer draws the live ones as thin
// unlit ribbons; a headless run keeps the same record, so tests and tools can read what would
// have been shown.
//
//   eng::DrawDebugLine(world, point, point + glm::vec3(0, 15, 0), {0, 1, 0, 1}, 3.0f);
//
// A line lives for `duration` seconds of game time from the moment it is drawn (at least the
// frame it is drawn in) and goes in the advance step of the first frame past its end. The
// record is a module of the World, made on first use.
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/world.h"

namespace eng {

struct DebugLine {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    glm::vec4 color{1.0f};
    double drawnAt = 0.0;   // game time
    float duration = 0.0f;  // seconds of game time
};

class DebugLines : public WorldModule {
public:
    static constexpr float kWidth = 0.05f;  // world units, as drawn
    // More live lines than this and the oldest go first: a line drawn every contact of every
    // step must not grow without end.
    static constexpr std::size_t kMaxLines = 4096;

    explicit DebugLines(World& world);

    void Draw(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color, float duration);

    // The lines alive now, oldest first.
    const std::vector<DebugLine>& lines() const { return lines_; }
    // Every line drawn in this world so far.
    std::size_t drawnCount() const { return drawn_; }

private:
    void Expire();

    World& world_;
    std::vector<DebugLine> lines_;
    std::size_t drawn_ = 0;
};

inline void DrawDebugLine(World& world, const glm::vec3& start, const glm::vec3& end, const glm::vec4& color,
                          float duration) {
    world.GetModule<DebugLines>().Draw(start, end, color, duration);
}

}  // namespace eng
