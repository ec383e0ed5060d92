/*
 * Merges placed meshes into one and checks which faces survive, what paint the vertices carry and
 * which way the triangles wind. Each test gives a MeshMerge its parts through Add, with a
 * transform and a Material, then takes the finished Mesh with Take. Face directions are worked out
 * again from positions and index order, then compared with the view or the stored normals.
 */
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshMerge.h"

namespace sn {
namespace {

glm::vec3 FaceNormal(const Mesh& m, size_t triangle) {
    const glm::vec3& a = m.vertices[m.indices[triangle * 3]].position;
    const glm::vec3& b = m.vertices[m.indices[triangle * 3 + 1]].position;
    const glm::vec3& c = m.vertices[m.indices[triangle * 3 + 2]].position;
    return glm::normalize(glm::cross(b - a, c - a));
}

// Every face winds outward: its corners' normals lean the way its winding points.
void ExpectOutward(const Mesh& m) {
    // The bound 0.5 is the cosine of 60 degrees: a smooth normal may lean that far from its flat
    // face, while reversed winding gives a negative product.
    for (size_t t = 0; t < m.TriangleCount(); ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(FaceNormal(m, t), m.vertices[m.indices[t * 3 + size_t(k)]].normal), 0.5f)
                << "triangle " << t;
}

// The home's camera: looking along +z, down by 15 degrees.
const glm::vec3 kView =
    glm::normalize(glm::vec3(0.0f, -std::sin(glm::radians(15.0f)), std::cos(glm::radians(15.0f))));

TEST(MeshMerge, KeepsOnlyTheFacesAViewLookingOneWayCanSee) {
    const Mesh box = Mesh::Box({1.0f, 1.0f, 1.0f});
    const Mesh sphere = Mesh::Sphere(0.5f, 8, 4);
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), {2.0f, 0.5f, 0.0f});
    MeshMerge seen(kView);
    seen.Add(box, glm::scale(at, {0.4f, 0.2f, 0.3f}), Material{});
    seen.Add(sphere, at, Material{});
    const Mesh m = seen.Take();
    // A box shows its front and its top; a sphere about half of itself.
    MeshMerge boxOnly(kView);
    boxOnly.Add(box, at, Material{});
    // Four triangles are two for the front and two for the top. kView has x = 0, so the left and
    // right faces are exactly edge-on (dot product 0) and must go too.
    EXPECT_EQ(boxOnly.Take().TriangleCount(), 4u);
    EXPECT_GT(m.TriangleCount(), 4u + sphere.TriangleCount() / 3);
    EXPECT_LT(m.TriangleCount(), 4u + sphere.TriangleCount() * 2 / 3);
    for (size_t t = 0; t < m.TriangleCount(); ++t) EXPECT_LT(glm::dot(FaceNormal(m, t), kView), 0.0f);
    ExpectOutward(m);

    MeshMerge all;
    all.Add(box, at, Material{});
    all.Add(sphere, at, Material{});
    EXPECT_EQ(all.Take().TriangleCount(), box.TriangleCount() + sphere.TriangleCount());
}

TEST(MeshMerge, PaintsEachPartWithItsMaterialInLinearLight) {
    Material red, glowing;
    red.color = {1.0f, 0.5f, 0.0f, 1.0f};
    red.specular = 0.3f;
    glowing.emissive = {0.2f, 0.2f, 0.1f};
    MeshMerge merge;
    const Mesh box = Mesh::Box({1.0f, 1.0f, 1.0f});
    merge.Add(box, glm::mat4(1.0f), red);
    merge.Add(box, glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 3.0f}), glowing);
    const Mesh m = merge.Take();
    ASSERT_EQ(m.paint.size(), m.vertices.size());
    // Parts are stored in the order added, so this is the index of the second box's first vertex.
    const size_t half = box.vertices.size();
    EXPECT_EQ(m.paint.front().color, glm::vec4(1.0f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(m.paint.front().glowShine, glm::vec4(0.0f, 0.0f, 0.0f, 0.3f));
    EXPECT_EQ(m.paint[half].color, glm::vec4(1.0f));
    // Emissive arrives unchanged, unlike the base colour, whose green goes from 0.5 to 0.25; the
    // fourth component carries the specular value.
    EXPECT_EQ(m.paint[half].glowShine, glm::vec4(0.2f, 0.2f, 0.1f, Material{}.specular));
    EXPECT_EQ(m.boundsMin, glm::vec3(-0.5f));
    EXPECT_EQ(m.boundsMax, glm::vec3(0.5f, 0.5f, 3.5f));
}

// A part scaled by a negative size (or turned inside out any other way) still faces outward.
TEST(MeshMerge, AMirroredPartStillFacesOutward) {
    for (const glm::vec3 scale : {glm::vec3(1.0f, 1.0f, -1.0f), glm::vec3(-2.0f, 1.0f, 1.0f)}) {
        MeshMerge merge(kView);
        // Both scales have a negative determinant, which reverses a triangle's winding unless its
        // index order is swapped as well.
        merge.Add(Mesh::Cylinder(0.5f, 1.0f, 8), glm::scale(glm::mat4(1.0f), scale), Material{});
        const Mesh m = merge.Take();
        // An empty mesh would pass the loops below without checking anything.
        EXPECT_GT(m.TriangleCount(), 0u);
        ExpectOutward(m);
        for (size_t t = 0; t < m.TriangleCount(); ++t) EXPECT_LT(glm::dot(FaceNormal(m, t), kView), 0.0f);
    }
}

}  // namespace
}  // namespace sn
