#pragma once
// Flat polygons for triangulation: an outer ring (the hull) and any number of holes, on the 2D
// plane (x right, y up; content outlines map their x and z here).
//
// Orientation is fixed on construction: the hull is stored counter-clockwise and every hole
// clockwise, each ring reversed when it arrives the other way (a ring of zero area is kept as
// it came). The point list is the hull followed by each hole, in the order the holes were given;
// triangulation (triangulate.h) returns indices into that list, so callers can keep one vertex
// array for the floor of a mesh and its walls alike.
#include <glm/glm.hpp>
#include <vector>

namespace eng {

// The shoelace sum over the closed ring, halved. Positive when the ring runs
// counter-clockwise. Summed in double precision.
double SignedArea(const std::vector<glm::vec2>& ring);

class Polygon {
public:
    Polygon() = default;
    explicit Polygon(std::vector<glm::vec2> hull);
    Polygon(std::vector<glm::vec2> hull, const std::vector<std::vector<glm::vec2>>& holes);

    const std::vector<glm::vec2>& points() const { return points_; }
    // Ring 0 is the hull, ring 1 + h the hole h. A ring's points are
    // points()[ringStart(r)] .. points()[ringStart(r) + ringSize(r) - 1].
    int ringCount() const { return static_cast<int>(ringStarts_.size()); }
    int ringStart(int ring) const { return ringStarts_[static_cast<std::size_t>(ring)]; }
    int ringSize(int ring) const;
    int holeCount() const { return ringCount() > 0 ? ringCount() - 1 : 0; }

private:
    void AddRing(std::vector<glm::vec2> ring, bool counterClockwise);

    std::vector<glm::vec2> points_;
    std::vector<int> ringStarts_;
};

}  // namespace eng
