#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sn {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// The colour of one vertex of a mesh put together from parts of many colours (a furnished room):
// it multiplies the material's colour and highlight strength and adds to its glow.
struct MeshPaint {
    glm::vec4 color{1.0f};                        // linear light, and alpha
    glm::vec4 glowShine{0.0f, 0.0f, 0.0f, 1.0f};  // glow (linear) and highlight strength
};

// Triangles with smooth normals, built in code. Outward faces wind counter-clockwise seen from
// outside: (b - a) x (c - a) points along the normals. Shapes are centred on the origin with +Y up.
class Mesh {
  public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<MeshPaint> paint;  // one per vertex, or none: the material alone colours it
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    static Mesh Box(const glm::vec3& size);
    // A box whose edges and corners are rounded by radius (clamped to half the smallest side).
    static Mesh RoundedBox(const glm::vec3& size, float radius, int cornerSegments = 4);
    static Mesh Cylinder(float radius, float height, int segments = 40);
    // Its base at -height / 2, its point at +height / 2.
    static Mesh Cone(float radius, float height, int segments = 24);
    // A cylinder with its rim edges rounded by edgeRadius: a puck or a game piece.
    static Mesh RoundedCylinder(float radius, float height, float edgeRadius, int segments = 40,
                                int edgeSegments = 4);
    static Mesh Sphere(float radius, int segments = 32, int rings = 16);
    // The roundest sphere in 20 triangles, for one a few pixels wide: as wide as a sphere of that
    // radius along each axis (its corners stand a little beyond the radius).
    static Mesh Icosahedron(float radius);
    // Total height includes both hemispherical ends.
    static Mesh Capsule(float radius, float height, int segments = 32, int capRings = 8);
    // A square in the XY plane facing -Z (towards a camera looking along +Z).
    static Mesh Quad(const glm::vec2& size);

    size_t TriangleCount() const { return indices.size() / 3; }
    void ComputeBounds();
};

}  // namespace sn
