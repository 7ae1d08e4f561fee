#pragma once
// Generated solids for props: rounded boxes, bevelled cylinders, lathe shapes (a profile turned
// about the y axis) and extrusions of a flat outline (with a rounded bevel along its top and
// bottom edges). Every shape is centred or based as its generator says, in metres, with
// outward-facing triangles (clockwise seen from outside, as everywhere in the engine).
//
// Normals are exact where a surface is round and the face's own where it is flat: a rounded
// box's faces blend into its rounds without a seam, while a profile or outline corner that turns
// by more than `smoothAngle` degrees keeps a crisp edge (its vertices doubled, one per side).
//
// Vertices are not shared across crisp edges, so a closed shape is closed by position: welding
// coincident vertices leaves every edge between exactly two triangles.
//
// Each generator throws std::invalid_argument, with a reason that names the parameter, for
// parameters that make no solid. Its Check function throws the same without building anything,
// for content checks that look at every shape before play.
#include <glm/glm.hpp>
#include <vector>

#include "engine/graphics/mesh.h"

namespace eng {

struct ShapeGeometry {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// A box of `size` centred on the origin whose twelve edges are rounded with `radius` (from 0,
// a sharp box, to less than half the smallest side), each round in `segments` steps.
// Vertices: 6 * (2 * segments + 2)^2, or 24 for radius 0.
ShapeGeometry RoundedBox(glm::vec3 size, float radius, int segments);
void CheckRoundedBox(glm::vec3 size, float radius, int segments);

// A profile of (radius, height) points walked from the bottom up, turned about the y axis in
// `sides` steps. The solid lies on the axis side of the profile; a profile that starts and ends
// on the axis (radius 0) makes a closed solid, one that does not leaves its ends open.
// Vertices: sides * (points + crisp inner corners).
ShapeGeometry Lathe(const std::vector<glm::vec2>& profile, int sides, float smoothAngle);
void CheckLathe(const std::vector<glm::vec2>& profile, int sides, float smoothAngle);

// A cylinder of `diameter` and `height` centred on the origin along y, its two rims rounded with
// `bevel` (from 0 to less than half the smaller of radius and height) in `segments` steps.
// A lathe of 2 * segments + 4 points (4 with two crisp corners for bevel 0).
ShapeGeometry BevelledCylinder(float diameter, float height, float bevel, int sides, int segments);
void CheckBevelledCylinder(float diameter, float height, float bevel, int sides, int segments);

// A flat outline of (x, z) points (either winding, not crossing itself) raised from y = 0 to
// `height`, its top and bottom edges rounded with `bevel` in `segments` steps (the caps shrink
// by `bevel`, so the outline stays the shape's widest extent). Vertices:
// (points + crisp corners) * (bevel > 0 ? 2 * segments + 2 : 2) + 2 * points.
ShapeGeometry Extrusion(const std::vector<glm::vec2>& outline, float height, float bevel, int segments,
                        float smoothAngle);
void CheckExtrusion(const std::vector<glm::vec2>& outline, float height, float bevel, int segments,
                    float smoothAngle);

}  // namespace eng
