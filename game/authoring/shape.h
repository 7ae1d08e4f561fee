#pragma once
// One outline drawn on the ground, in drawing order. Only x and z count for meshing; y is
// whatever height the designer's handles had. In content: { "points": [[x, y, z], ...] }.
#include <glm/glm.hpp>
#include <tuple>
#include <vector>

#include "engine/content/record_codec.h"

struct Shape {
    std::vector<glm::vec3> points;
};

template <>
struct eng::RecordFields<Shape> {
    static constexpr const char* name = "Shape";
    static constexpr auto fields = std::make_tuple(eng::RecordMember("points", &Shape::points));
};
