// Meshes: the primitives' shape and winding, and what a generated mesh refuses.
#include "engine/graphics/mesh.h"

#include <gtest/gtest.h>

#include "engine/graphics/primitive_mesh.h"

namespace {

// Each primitive is checked by its bounds and then triangle by triangle, with the winding compared
// against both the stored normals and the direction away from the centre.
TEST(MeshTest, PrimitivesHaveTheirSizeAndEveryTriangleFacesOutwards) {
    const struct {
        eng::PrimitiveType type;
        glm::vec3 size;
        bool closed;  // a solid: every face points away from the centre
    } cases[] = {
        {eng::PrimitiveType::Cube, {1, 1, 1}, true},     {eng::PrimitiveType::Sphere, {1, 1, 1}, true},
        {eng::PrimitiveType::Cylinder, {1, 2, 1}, true}, {eng::PrimitiveType::Capsule, {1, 2, 1}, true},
        {eng::PrimitiveType::Plane, {10, 0, 10}, false}, {eng::PrimitiveType::Quad, {1, 1, 0}, false},
    };
    for (const auto& c : cases) {
        const std::string name = eng::EnumName(c.type);
        const auto mesh = eng::PrimitiveMesh(c.type);
        // With no indices the loop below would find nothing wrong and the test would pass, so an
        // empty mesh stops it here.
        ASSERT_FALSE(mesh->indices().empty()) << name;
        const glm::vec3 size = mesh->bounds().max - mesh->bounds().min;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(size[axis], c.size[axis], 1e-4f) << name << " axis " << axis;
        EXPECT_NEAR(glm::length(mesh->bounds().center()), 0.0f, 1e-4f) << name << " is centred";

        int wrong = 0;
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const glm::vec3 a = v[idx[i]].position;
            const glm::vec3 b = v[idx[i + 1]].position;
            const glm::vec3 d = v[idx[i + 2]].position;
            // Clockwise front faces, left-handed: this cross product is the front's normal.
            const glm::vec3 front = glm::cross(b - a, d - a);
            // The mesh is centred on the origin, so the centroid doubles as the direction from the
            // centre to the triangle.
            const glm::vec3 centroid = (a + b + d) / 3.0f;
            // The comparison is strict, so a triangle without area, whose cross product is zero,
            // also counts as wrong.
            const bool agreesWithNormals = glm::dot(front, v[idx[i]].normal) > 0.0f;
            // Plane and Quad pass through the origin, where this dot product is about zero and
            // says nothing, hence the closed flag.
            const bool outwards = !c.closed || glm::dot(front, centroid) > 0.0f;
            if (!agreesWithNormals || !outwards) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << name << ": triangles facing inwards or against their normals";
    }
    EXPECT_EQ(eng::PrimitiveMesh(eng::PrimitiveType::Plane)->vertices()[0].normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(eng::PrimitiveMesh(eng::PrimitiveType::Quad)->vertices()[0].normal, glm::vec3(0, 0, -1));
}

TEST(MeshTest, AGeneratedMeshChecksItsTrianglesAndCountsItsChanges) {
    eng::Mesh mesh;
    const std::vector<eng::Vertex> triangle{{{0, 0, 0}}, {{0, 1, 0}}, {{1, 0, 0}}};
    // Both refused calls come before the first good one, so the version must still be at its
    // starting 0 afterwards.
    EXPECT_THROW(mesh.Set(triangle, {0, 1}), std::invalid_argument) << "not whole triangles";
    EXPECT_THROW(mesh.Set(triangle, {0, 1, 3}), std::invalid_argument) << "an index past the vertices";
    EXPECT_EQ(mesh.version(), 0u) << "a refused change leaves the mesh as it was";

    mesh.Set(triangle, {0, 1, 2});
    // For corner 0 the edges are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1).
    // Set and this call each raise the version by one, which gives 2.
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.version(), 2u);
    // Clockwise seen from -z: the front, and so the normal, faces -z.
    EXPECT_NEAR(mesh.vertices()[0].normal.z, -1.0f, 1e-6f);
    EXPECT_EQ(mesh.bounds().max, glm::vec3(1, 1, 0));
    // The temporary and the named mesh are alive together, so their ids must differ.
    EXPECT_NE(eng::Mesh().id(), mesh.id());
}

}  // namespace
