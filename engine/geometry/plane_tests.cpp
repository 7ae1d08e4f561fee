/*
 * Float predicates for outline code: a tolerant comparison, a point-in-triangle test and a segment
 * crossing test that uses the comparison to reject near-zero terms.
 */
#include "engine/geometry/plane_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

bool Approximately(float a, float b) {
    // The second term is a floor of about 9.5e-7 that takes over for magnitudes below about 0.95;
    // at 1000 the tolerance is 0.001.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

bool PointInTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // p = a + s (b - a) + t (c - a), solved by Cramer's rule.
    const double e1x = b.x - a.x, e1y = b.y - a.y;
    const double e2x = c.x - a.x, e2y = c.y - a.y;
    const double px = p.x - a.x, py = p.y - a.y;
    // Twice the signed area. Dividing by it cancels its sign, so either winding works.
    const double det = e1x * e2y - e1y * e2x;
    if (det == 0.0) return false;
    const double s = (px * e2y - py * e2x) / det;
    const double t = (e1x * py - e1y * px) / det;
    return s >= 0.0 && t >= 0.0 && s + t <= 1.0;
}

bool SegmentsIntersect(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float denominator = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    const float n1 = (a.y - c.y) * (d.x - c.x) - (a.x - c.x) * (d.y - c.y);
    const float n2 = (b.x - a.x) * (a.y - c.y) - (b.y - a.y) * (a.x - c.x);
    // n1 is zero when a lies on the line c-d, n2 when c lies on the line a-b.
    if (Approximately(denominator, 0.0f) || Approximately(n1, 0.0f) || Approximately(n2, 0.0f)) return false;
    const float r = n1 / denominator;
    const float s = n2 / denominator;
    return r > 0.0f && r < 1.0f && s > 0.0f && s < 1.0f;
}

}  // namespace eng
