/*
 * Builds each basic mesh and checks it as a solid: valid indices, unit normals, outward winding,
 * no open edges, and the expected volume and bounds. The solids come from the table in Shapes(),
 * and the parameterised test receives an index into it, so the table drives both the cases and
 * their names. Separate tests cover the flat quad, which encloses no volume, and out-of-range
 * arguments.
 */
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"

namespace sn {
namespace {

// One row of the table. The mesh is built only when a test calls make; volume and halfExtents are
// computed independently of it, so they can serve as the reference.
struct Shape {
    std::string name;
    std::function<Mesh()> make;
    float volume;           // of the ideal solid
    glm::vec3 halfExtents;  // of the ideal solid
};

// The volume enclosed, by the divergence theorem: positive only when every face winds outward.
float SignedVolume(const Mesh& m) {
    // Each triangle spans a tetrahedron with the origin, of signed volume a · (b × c) / 6. Parts
    // outside the solid cancel only if the mesh is closed. Summing in double limits the rounding
    // error over many small terms.
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 &a = m.vertices[m.indices[i]].position, &b = m.vertices[m.indices[i + 1]].position,
                        &c = m.vertices[m.indices[i + 2]].position;
        v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return float(v);
}

// Takes the full size s and needs 2r to be no more than the shortest side. For {2, 1, 3} and r =
// 0.3 the core is {1.4, 0.4, 2.4}, and the sum is 1.344 + 2.928 + 1.188 + 0.113, about 5.57.
float RoundedBoxVolume(glm::vec3 s, float r) {
    // The core box, its six slabs, twelve quarter-cylinder edges and eight sphere corners.
    glm::vec3 c = s - 2.0f * r;
    return c.x * c.y * c.z + 2.0f * r * (c.x * c.y + c.y * c.z + c.x * c.z) +
           glm::pi<float>() * r * r * (c.x + c.y + c.z) + 4.0f / 3.0f * glm::pi<float>() * r * r * r;
}

// The static table is built on the first call, so it is ready whichever caller comes first, and
// references into it stay valid.
const std::vector<Shape>& Shapes() {
    const float pi = glm::pi<float>();
    static const std::vector<Shape> shapes = {
        {"Box",
         [] {
             return Mesh::Box({2.0f, 1.0f, 3.0f});
         },
         6.0f,
         {1.0f, 0.5f, 1.5f}},
        {"RoundedBox",
         [] {
             return Mesh::RoundedBox({2.0f, 1.0f, 3.0f}, 0.3f, 5);
         },
         RoundedBoxVolume({2.0f, 1.0f, 3.0f}, 0.3f),
         {1.0f, 0.5f, 1.5f}},
        {"RoundedBoxFullyRound",
         [] {
             // The radius 0.7 is more than half the side, so it has to be limited to 0.5; the
             // expected volume is that of a sphere of radius 0.5.
             return Mesh::RoundedBox({1.0f, 1.0f, 1.0f}, 0.7f, 6);
         },
         4.0f / 3.0f * pi * 0.125f,
         {0.5f, 0.5f, 0.5f}},
        {"Cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 64); }, pi * 0.25f * 2.0f, {0.5f, 1.0f, 0.5f}},
        {"RoundedCylinder",
         [] { return Mesh::RoundedCylinder(0.5f, 0.4f, 0.1f, 64, 6); },
         // A disc of the inner radius plus a rounded rim: Pappus for the quarter circles.
         pi * 0.16f * 0.4f + 2.0f * pi * 0.4f * (0.1f * 0.2f) +
             2.0f * pi * (0.4f + 4.0f * 0.1f / (3.0f * pi)) * (pi * 0.01f / 4.0f) * 2.0f,
         {0.5f, 0.2f, 0.5f}},
        {"Sphere", [] { return Mesh::Sphere(0.8f, 64, 32); }, 4.0f / 3.0f * pi * 0.512f, {0.8f, 0.8f, 0.8f}},
        // Twenty faces of a solid whose corners lie 1.1756 from its centre.
        {"Icosahedron", [] { return Mesh::Icosahedron(1.0f); }, 4.1202f, {1.0f, 1.0f, 1.0f}},
        {"Capsule",
         [] { return Mesh::Capsule(0.25f, 1.5f, 64, 16); },
         pi * 0.0625f * 1.0f + 4.0f / 3.0f * pi * 0.015625f,
         {0.25f, 0.75f, 0.25f}},
    };
    return shapes;
}

class MeshShapes : public ::testing::TestWithParam<size_t> {};

TEST_P(MeshShapes, AreClosedOutwardSolidsOfTheirSize) {
    const Shape& shape = Shapes()[GetParam()];
    const Mesh m = shape.make();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // This must stop the test on a bad index, because the lookups below are unchecked.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const MeshVertex& v : m.vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Every shape is convex round its centre, so normals point away from it.
        if (glm::length(v.position) > 1e-4f) {
            EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << shape.name;
        }
    }

    // Each edge, by position, is shared by exactly two triangles: no gaps, no cracks.
    using Key = std::tuple<long, long, long>;
    // Snaps a position to a grid of 0.0001, so 0.5 becomes 5000. Vertices at one place with
    // different indices or normals then count as the same corner.
    auto key = [](const glm::vec3& p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 &a = m.vertices[m.indices[t]].position, &b = m.vertices[m.indices[t + 1]].position,
                        &c = m.vertices[m.indices[t + 2]].position;
        const glm::vec3 faceNormal = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(faceNormal), 0.0f) << shape.name << ": a degenerate triangle";
        const glm::vec3 vertexNormals = m.vertices[m.indices[t]].normal +
                                        m.vertices[m.indices[t + 1]].normal +
                                        m.vertices[m.indices[t + 2]].normal;
        EXPECT_GT(glm::dot(faceNormal, vertexNormals), 0.0f) << shape.name << ": winding against the normals";
        const Key k[3] = {key(a), key(b), key(c)};
        for (int e = 0; e < 3; ++e) {
            Key p = k[e], q = k[(e + 1) % 3];
            // Neighbouring triangles run along their common edge in opposite directions; ordering
            // the ends gives both the same map entry.
            if (q < p) std::swap(p, q);
            ++edges[{p, q}];
        }
    }
    int open = 0;
    for (auto& [edge, count] : edges)
        if (count != 2) ++open;
    EXPECT_EQ(open, 0) << shape.name;

    // Flat facets cut inside a curved surface, hence the 2 percent allowance. Inward winding would
    // make the volume negative and fail here.
    EXPECT_NEAR(SignedVolume(m), shape.volume, shape.volume * 0.02f) << shape.name;
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(m.boundsMax[a], shape.halfExtents[a], 1e-4f) << shape.name;
        EXPECT_NEAR(m.boundsMin[a], -shape.halfExtents[a], 1e-4f) << shape.name;
    }
}

// GoogleTest needs these names to be unique and made of letters, digits or underscores, so a new
// row's name must be too.
std::string ShapeName(const ::testing::TestParamInfo<size_t>& param) {
    return Shapes()[param.param].name;
}
INSTANTIATE_TEST_SUITE_P(All, MeshShapes, ::testing::Range<size_t>(0, Shapes().size()), ShapeName);

TEST(Mesh, QuadFacesTheCameraLookingAlongZ) {
    Mesh q = Mesh::Quad({2.0f, 1.0f});
    ASSERT_EQ(q.indices.size(), 6u);
    for (size_t t = 0; t < 6; t += 3) {
        const glm::vec3 &a = q.vertices[q.indices[t]].position, &b = q.vertices[q.indices[t + 1]].position,
                        &c = q.vertices[q.indices[t + 2]].position;
        // A negative z means the front side points towards -z, back at a viewer who looks along
        // +z.
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);
    }
    EXPECT_EQ(q.boundsMax, glm::vec3(1.0f, 0.5f, 0.0f));
}

TEST(Mesh, SillyParametersGiveAUsableShape) {
    for (const Mesh& m :
         {Mesh::Cylinder(0.0f, 0.0f, 1), Mesh::RoundedBox({1, 1, 1}, -2.0f, -3), Mesh::Icosahedron(-1.0f),
          Mesh::RoundedCylinder(1.0f, 0.2f, 5.0f, 2, 0), Mesh::Capsule(0.5f, 0.1f, 0, 0)}) {
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        // One NaN or infinite term makes the whole sum non-finite, so a single check covers the
        // terms added.
        for (const MeshVertex& v : m.vertices)
            ASSERT_TRUE(std::isfinite(v.position.x + v.normal.x + v.normal.y));
    }
}

}  // namespace
}  // namespace sn
