// Generated solids: each shape's vertex count follows its parameters, closed shapes are closed
// (welded, every edge between two triangles that agree on its direction) and face outwards
// (positive volume, vertex normals on the side of their faces), rounds are smooth and flat
// corners crisp; the baked shading darkens where it should; ShapeMesh in content, its bad
// parameters refused in one line, and scaled objects keeping their rounds in metres.
#include "engine/geometry/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/spawn.h"
#include "engine/geometry/baked_shading.h"
#include "engine/geometry/shape_mesh.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/register_engine.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using eng::ShapeGeometry;

// Coincident vertices as one point.
std::vector<std::uint32_t> Weld(const ShapeGeometry& g) {
    std::map<std::tuple<long long, long long, long long>, std::uint32_t> ids;
    std::vector<std::uint32_t> weld;
    for (const eng::Vertex& v : g.vertices) {
        const auto key = std::make_tuple(std::llround(v.position.x * 1e4), std::llround(v.position.y * 1e4),
                                         std::llround(v.position.z * 1e4));
        weld.push_back(ids.emplace(key, static_cast<std::uint32_t>(ids.size())).first->second);
    }
    return weld;
}

// Every directed edge once and its reverse once: closed and consistently wound.
bool Closed(const ShapeGeometry& g) {
    const std::vector<std::uint32_t> weld = Weld(g);
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = weld[g.indices[t + e]];
            const std::uint32_t b = weld[g.indices[t + (e + 1) % 3]];
            if (a == b) return false;  // a triangle of no area
            ++directed[{a, b}];
        }
    }
    for (const auto& [edge, count] : directed) {
        if (count != 1) return false;
        const auto reverse = directed.find({edge.second, edge.first});
        if (reverse == directed.end() || reverse->second != 1) return false;
    }
    return !directed.empty();
}

double Volume(const ShapeGeometry& g) {
    double sum = 0.0;
    for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const glm::dvec3 a(g.vertices[g.indices[t]].position);
        const glm::dvec3 b(g.vertices[g.indices[t + 1]].position);
        const glm::dvec3 c(g.vertices[g.indices[t + 2]].position);
        sum += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return sum;
}

// The largest angle, in degrees, between a triangle's front and one of its vertex normals.
float WorstNormal(const ShapeGeometry& g) {
    float worst = 0.0f;
    for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const glm::vec3 a = g.vertices[g.indices[t]].position;
        const glm::vec3 face = glm::normalize(
            glm::cross(g.vertices[g.indices[t + 1]].position - a, g.vertices[g.indices[t + 2]].position - a));
        for (int k = 0; k < 3; ++k) {
            const float d = glm::clamp(glm::dot(face, g.vertices[g.indices[t + k]].normal), -1.0f, 1.0f);
            worst = std::max(worst, std::acos(d) * 57.2958f);
        }
    }
    return worst;
}

// The largest angle between the normals of coincident vertices: 0 where every seam is smooth.
float WidestCrease(const ShapeGeometry& g) {
    const std::vector<std::uint32_t> weld = Weld(g);
    std::map<std::uint32_t, std::vector<glm::vec3>> normals;
    for (std::size_t i = 0; i < g.vertices.size(); ++i) normals[weld[i]].push_back(g.vertices[i].normal);
    float widest = 0.0f;
    for (const auto& [point, list] : normals) {
        for (const glm::vec3& n : list) {
            widest = std::max(widest, std::acos(glm::clamp(glm::dot(n, list[0]), -1.0f, 1.0f)) * 57.2958f);
        }
    }
    return widest;
}

std::vector<glm::vec2> Circle(int points, float radius) {
    std::vector<glm::vec2> ring;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        ring.push_back(radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return ring;
}

// An L of area 5 with one inner corner at (1, 1), counter-clockwise in (x, z).
const std::vector<glm::vec2> kL{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
// Every inner point of this profile turns by more than 40 degrees.
const std::vector<glm::vec2> kVase{{0, 0}, {0.5f, 0}, {0.7f, 0.4f}, {0.3f, 1.0f}, {0.35f, 1.2f}, {0, 1.2f}};

struct Case {
    const char* name;
    std::function<ShapeGeometry()> make;
    std::size_t vertices;
    double volume;      // expected, within 3 %; 0 to skip
    bool crispCorners;  // some coincident vertices keep different normals
};

TEST(Shapes, VertexCountsClosedOutwardAndShadedAsTheirParametersSay) {
    const std::vector<Case> cases{
        {"sharp box",
         [] {
             return eng::RoundedBox({2, 1, 3}, 0.0f, 3);
         },
         24, 6.0, true},
        // Volume of a rounded box: the core slabs, the quarter-cylinder edges and the corner sphere.
        {"rounded box",
         [] {
             return eng::RoundedBox({2, 1, 3}, 0.2f, 4);
         },
         6 * 10 * 10,
         1.6 * 0.6 * 2.6 + 2 * 0.2 * (1.6 * 0.6 + 0.6 * 2.6 + 1.6 * 2.6) +
             3.14159 * 0.04 * (1.6 + 0.6 + 2.6) + 4.18879 * 0.008,
         false},
        {"flat cylinder", [] { return eng::BevelledCylinder(1.0f, 2.0f, 0.0f, 24, 3); }, 24 * 6,
         3.14159 * 0.25 * 2, true},
        {"bevelled cylinder", [] { return eng::BevelledCylinder(1.0f, 2.0f, 0.1f, 24, 3); }, 24 * (2 * 3 + 4),
         0.0, false},
        {"vase", [] { return eng::Lathe(kVase, 12, 40.0f); }, 12 * (6 + 4), 0.0, true},
        {"L block", [] { return eng::Extrusion(kL, 0.5f, 0.0f, 2, 40.0f); }, (6 + 6) * 2 + 2 * 6, 5 * 0.5,
         true},
        {"bevelled L", [] { return eng::Extrusion(kL, 0.5f, 0.1f, 2, 40.0f); }, (6 + 6) * 6 + 2 * 6, 0.0,
         true},
        {"round slab", [] { return eng::Extrusion(Circle(20, 1.0f), 0.3f, 0.05f, 3, 40.0f); },
         20 * 8 + 2 * 20, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapeGeometry g = c.make();
        EXPECT_EQ(g.vertices.size(), c.vertices);
        EXPECT_TRUE(Closed(g));
        EXPECT_GT(Volume(g), 0.0);
        if (c.volume > 0.0) {
            EXPECT_NEAR(Volume(g), c.volume, 0.03 * c.volume);
        }
        EXPECT_LT(WorstNormal(g), 89.0f) << "a vertex normal points into its face";
        if (c.crispCorners) {
            EXPECT_GT(WidestCrease(g), 45.0f);
        } else {
            EXPECT_LT(WidestCrease(g), 1.0f);
        }
    }
}

TEST(Shapes, AnOutlineEitherWayRoundAndAnOpenLatheStillFaceOutwards) {
    std::vector<glm::vec2> clockwise(kL.rbegin(), kL.rend());
    EXPECT_GT(Volume(eng::Extrusion(clockwise, 0.5f, 0.1f, 2, 40.0f)), 0.0);
    // A bowl: on the axis at the bottom, open at the rim; its outside faces away from the axis.
    const ShapeGeometry bowl = eng::Lathe({{0, 0}, {0.5f, 0.1f}, {0.8f, 0.5f}}, 16, 40.0f);
    EXPECT_FALSE(Closed(bowl));
    EXPECT_LT(WorstNormal(bowl), 89.0f);
    for (const eng::Vertex& v : bowl.vertices) {
        if (v.position.y <= 0.2f) continue;
        EXPECT_GT(glm::dot(glm::vec2(v.normal.x, v.normal.z), glm::vec2(v.position.x, v.position.z)), 0.0f);
    }
}

TEST(Shapes, BakedShadingDarkensTheFootAndInnerCornersOnly) {
    ShapeGeometry box = eng::RoundedBox({1, 2, 1}, 0.0f, 1);
    eng::BakeAmbientOcclusion(box.vertices, box.indices, {});
    for (const eng::Vertex& v : box.vertices) {
        if (std::abs(v.normal.y) > 0.5f) {
            EXPECT_FLOAT_EQ(v.color.x, 1.0f) << "top and bottom faces, and outer edges, stay lit";
        } else if (v.position.y < 0.0f) {
            EXPECT_LT(v.color.x, 0.7f) << "an upright face at the ground";
        } else {
            EXPECT_FLOAT_EQ(v.color.x, 1.0f) << "an upright face's top, away from the ground";
        }
        EXPECT_FLOAT_EQ(v.color.w, 1.0f);
    }
    ShapeGeometry l = eng::Extrusion(kL, 0.5f, 0.0f, 1, 40.0f);
    eng::BakeAmbientOcclusion(l.vertices, l.indices, {0.0f, 0.4f, 0.6f});
    float inner = 1.0f;
    float outer = 0.0f;
    for (const eng::Vertex& v : l.vertices) {
        if (std::abs(v.normal.y) > 0.5f) continue;
        if (glm::length(glm::vec2(v.position.x, v.position.z) - glm::vec2(1, 1)) < 1e-4f)
            inner = std::min(inner, v.color.x);
        if (glm::length(glm::vec2(v.position.x, v.position.z) - glm::vec2(3, 0)) < 1e-4f)
            outer = std::max(outer, v.color.x);
    }
    EXPECT_LT(inner, 0.9f);
    EXPECT_FLOAT_EQ(outer, 1.0f);
}

class ShapeMeshContent : public ::testing::Test {
protected:
    ShapeMeshContent() { eng::RegisterEngineTypes(); }

    // The error line of a template holding one ShapeMesh with `fields`, empty when it loads.
    std::string Load(const std::string& fields) {
        // A file of its own each time: the world keeps what it has read.
        const std::string file = "s" + std::to_string(files++) + ".json";
        content.Write(file, R"({"name": "S", "components": [{"type": "ShapeMesh", )" + fields +
                                R"(}, {"type": "MeshRenderer"}]})");
        try {
            eng::SpawnTemplate(world, file);
        } catch (const eng::ContentError& e) {
            return e.what();
        }
        return "";
    }

    testing_support::TempContent content;
    eng::World world;
    int files = 0;
};

TEST_F(ShapeMeshContent, ABadParameterIsOneLineNamingItsField) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"("radius": 0.6)",
         ": /components/0/radius: radius must be from 0 to less than half the smallest side"},
        {R"("size": [1, 0, 1])", ": /components/0/size: size must be more than 0 on every axis"},
        {R"("segments": 0)", ": /components/0/segments: segments must be from 1 to 32"},
        {R"("shape": "BevelledCylinder", "sides": 2)", ": /components/0/sides: sides must be from 3 to 256"},
        {R"("shape": "BevelledCylinder", "size": [1, 0.1, 1], "radius": 0.05)",
         ": /components/0/radius: bevel must be from 0 to less than the smaller"},
        {R"("shape": "Lathe", "profile": [[0, 0]])",
         ": /components/0/profile: profile needs at least 2 points"},
        {R"("shape": "Lathe", "profile": [[0, 0], [-1, 1]])",
         ": /components/0/profile: profile point 1 must be finite with a radius of 0 or more"},
        {R"("shape": "Extrusion", "outline": [[0, 0], [1, 1], [1, 0], [0, 1]])",
         ": /components/0/outline: outline crosses itself (edges 0 and 2)"},
        {R"("shape": "Extrusion", "outline": [[0, 0], [1, 0], [2, 0]])",
         ": /components/0/outline: outline has no area"},
        {R"("shape": "Extrusion", "outline": [[0, 0], [1, 0], [1, 1]], "height": 0)",
         ": /components/0/height: height must be more than 0"},
        {R"("groundShade": 2)", ": /components/0/groundShade: must be from 0 to 1"},
        {R"("shape": "Pyramid")", ": /components/0/shape: "},
    };
    for (const auto& [fields, expected] : cases) {
        const std::string line = Load(fields);
        EXPECT_NE(line.find(".json" + expected), std::string::npos) << fields << "\n  gave: " << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    EXPECT_EQ(Load(R"("shape": "Lathe", "profile": [[0, 0], [1, 0], [0, 1]], "sides": 8)"), "");
}

TEST_F(ShapeMeshContent, AScaledObjectKeepsItsRoundsInMetresAndItsColour) {
    content.Write("wall.json", R"({"name": "Wall", "transform": {"scale": [6, 3, 0.2]}, "components": [
        {"type": "ShapeMesh", "radius": 0.05, "segments": 2, "color": [0.5, 0.25, 1, 1], "groundShade": 0},
        {"type": "MeshRenderer"}]})");
    eng::SceneObject& wall = eng::SpawnTemplate(world, "wall.json");
    const auto* renderer = wall.Find<eng::MeshRenderer>();
    const auto* shape = wall.Find<eng::ShapeMesh>();
    ASSERT_NE(shape->sharedMesh(), nullptr);
    EXPECT_EQ(renderer->sharedMesh(), shape->sharedMesh());
    const glm::vec3 scale(6, 3, 0.2f);
    std::size_t onRound = 0;
    for (const eng::Vertex& v : shape->sharedMesh()->vertices()) {
        const glm::vec3 metres = v.position * scale;
        EXPECT_LE(std::abs(metres.x), 3.0001f);
        EXPECT_LE(std::abs(metres.z), 0.1001f);
        // A vertex on a round along the wall's length lies 5 cm from the edge's core line.
        const glm::vec2 fromCore(std::abs(metres.y) - 1.45f, std::abs(metres.z) - 0.05f);
        if (std::abs(metres.x) < 2.9501f && fromCore.x > 0.0f && fromCore.y > 0.0f) {
            EXPECT_NEAR(glm::length(fromCore), 0.05f, 1e-4f);
            // The normal, carried into the world as the renderer does (inverse scale), points away
            // from the core line.
            const glm::vec3 world = glm::normalize(v.normal / scale);
            EXPECT_NEAR(glm::dot(glm::vec2(world.y, world.z) * glm::sign(glm::vec2(metres.y, metres.z)),
                                 glm::normalize(fromCore)),
                        1.0f, 1e-3f);
            ++onRound;
        }
        EXPECT_FLOAT_EQ(v.color.y / v.color.x, 0.5f) << "the vertex colour, shaded but not tinted";
    }
    EXPECT_GT(onRound, 0u);
}

TEST_F(ShapeMeshContent, AShapeThatNoLongerFitsItsObjectIsOneErrorAndThePrimitiveStays) {
    // A 10 cm round passes the check of the file alone, but the object makes the box 10 cm thick.
    content.Write("thin.json", R"({"name": "Thin", "transform": {"scale": [2, 1, 0.1]}, "components": [
        {"type": "ShapeMesh", "radius": 0.1}, {"type": "MeshRenderer"}]})");
    testing_support::LogCapture log;
    eng::SceneObject& thin = eng::SpawnTemplate(world, "thin.json");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains(
        "ShapeMesh on 'Thin': radius: radius must be from 0 to less than half the smallest side"));
    EXPECT_EQ(thin.Find<eng::MeshRenderer>()->sharedMesh(), eng::PrimitiveMesh(eng::PrimitiveType::Cube));
}

}  // namespace
