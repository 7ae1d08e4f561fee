#pragma once
// The two small predicates that outline code builds on, on 2D points.
//
// PointInTriangle is barycentric and inclusive: a point on an edge or a corner is inside. A
// triangle of no area contains nothing.
//
// SegmentsIntersect(a, b, c, d) is true only when the open segments a-b and c-d cross at one
// point inside both: with D = (b.x - a.x)(d.y - c.y) - (b.y - a.y)(d.x - c.x),
// N1 = (a.y - c.y)(d.x - c.x) - (a.x - c.x)(d.y - c.y) and
// N2 = (b.x - a.x)(a.y - c.y) - (b.y - a.y)(a.x - c.x), it is false when D, N1 or N2 is
// (approximately) zero, else true when 0 < N1/D < 1 and 0 < N2/D < 1. Parallel and collinear
// segments, and segments that only touch at an end point, do not count.
#include <glm/glm.hpp>

namespace eng {

// Equal within a millionth of the larger magnitude, or within eight float epsilons near zero.
bool Approximately(float a, float b);

bool PointInTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);

bool SegmentsIntersect(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);

}  // namespace eng
