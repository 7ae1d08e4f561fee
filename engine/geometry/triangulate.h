#pragma once
// Ear clipping with holes: a Polygon (polygon.h) into triangles.
//
// Each hole is first joined to the hull by a bridge: a pair of edges, there and back, from the
// hole's rightmost point to a hull point it can see (holes taken from the rightmost one
// leftwards, so that a later bridge may land on an earlier hole). The joined outline is one ring
// that touches itself along the bridges; ears are cut from it until one triangle is left.
//
// The result is three indices a triangle into polygon.points(), each triangle counter-clockwise
// like the hull. Points that repeat their predecessor are skipped, and so are holes of fewer than
// three distinct points or of no area; collinear points stay and are used.
//
// Input that is not a simple polygon with holes inside it (an outline that crosses itself, a hole
// that crosses the hull or lies outside it) is never a hang or a crash: when no ear can be found
// the clipper drops corners of no area first, then cuts convex corners regardless, and says so
// in the status. Crossings are not searched for up front (callers that care test their outlines
// with SegmentsIntersect), so such input may also come out as Ok with overlapping triangles.
// Cost: about n^2 point tests for n points, holes included.
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/geometry/polygon.h"

namespace eng {

enum class TriangulationStatus {
    Ok,            // a proper triangulation
    TooFewPoints,  // the hull has fewer than three distinct points: no triangles
    ZeroArea,      // the hull's points are collinear: no triangles
    NotFinite,     // a point is infinite or not a number: no triangles
    NotSimple,     // no ear was left to cut (a crossing, a hole outside): triangles may overlap
};

struct Triangulation {
    std::vector<int> triangles;  // three indices into Polygon::points() a triangle
    TriangulationStatus status = TriangulationStatus::Ok;
    int skippedHoles = 0;  // holes of fewer than three distinct points or of no area
};

Triangulation TriangulateWithStatus(const Polygon& polygon);

// The triangles alone.
std::vector<int> Triangulate(const Polygon& polygon);

}  // namespace eng

ENG_ENUM_NAMES(eng::TriangulationStatus, {eng::TriangulationStatus::Ok, "Ok"},
               {eng::TriangulationStatus::TooFewPoints, "TooFewPoints"},
               {eng::TriangulationStatus::ZeroArea, "ZeroArea"},
               {eng::TriangulationStatus::NotFinite, "NotFinite"},
               {eng::TriangulationStatus::NotSimple, "NotSimple"})
