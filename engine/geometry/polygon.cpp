/*
 * Stores a hull and its holes as one flat point list plus the start index of each ring. Both
 * constructors go through AddRing, which uses the sign of SignedArea to turn a ring to the wanted
 * orientation before appending it.
 */
#include "engine/geometry/polygon.h"

#include <algorithm>

namespace eng {

double SignedArea(const std::vector<glm::vec2>& ring) {
    double twice = 0.0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2& a = ring[i];
        // The modulo closes the ring from last point to first; an empty ring never gets here and
        // has area 0.
        const glm::vec2& b = ring[(i + 1) % n];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice * 0.5;
}

Polygon::Polygon(std::vector<glm::vec2> hull) { AddRing(std::move(hull), true); }

Polygon::Polygon(std::vector<glm::vec2> hull, const std::vector<std::vector<glm::vec2>>& holes) {
    AddRing(std::move(hull), true);
    for (const auto& hole : holes) AddRing(hole, false);
}

int Polygon::ringSize(int ring) const {
    // The last ring ends with the point list: a hull of 4 and a hole of 3 give starts 0 and 4, so
    // ring 1 has 7 - 4 = 3 points.
    const int end = ring + 1 < ringCount() ? ringStart(ring + 1) : static_cast<int>(points_.size());
    return end - ringStart(ring);
}

void Polygon::AddRing(std::vector<glm::vec2> ring, bool counterClockwise) {
    const double area = SignedArea(ring);
    if ((counterClockwise && area < 0.0) || (!counterClockwise && area > 0.0)) {
        std::reverse(ring.begin(), ring.end());
    }
    ringStarts_.push_back(static_cast<int>(points_.size()));
    points_.insert(points_.end(), ring.begin(), ring.end());
}

}  // namespace eng
