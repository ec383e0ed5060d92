/*
 * Builds indexed triangle meshes for simple solids from their sizes. Round shapes other than the
 * icosahedron describe their outline as one or more profiles, which Lathe turns about the Y axis;
 * boxes bend a flat grid on each of six faces; the icosahedron and the quad come from fixed
 * tables. Except for the quad, triangles pass through AddTriangle, which drops those without area,
 * so the builders may let points coincide. Every path ends in ComputeBounds, because later changes
 * to the vertices do not update the bounds by themselves.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace sn {
namespace {

// One point of a profile in the (radius, height) half-plane, with its outward normal there.
struct ProfilePoint {
    float r, y;
    // Any length will do, since Lathe normalizes it, but both must not be zero.
    float nr, ny;
};
using Profile = std::vector<ProfilePoint>;

// The corners must already be in m.vertices, as their positions decide whether the indices go in.
// The limit is on twice the area and does not scale with the shape: legs of 0.001 give 1e-6 and
// stay.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 &pa = m.vertices[a].position, &pb = m.vertices[b].position, &pc = m.vertices[c].position;
    // Corners that collapse onto each other (poles, fully rounded sides) give no surface.
    if (glm::length(glm::cross(pb - pa, pc - pa)) < 1e-10f) return;
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Turns each profile (listed counter-clockwise round the shape's outline: bottom, out, up, in) about
// the Y axis. Separate profiles meet at hard edges.
Mesh Lathe(const std::vector<Profile>& profiles, int segments) {
    Mesh m;
    segments = std::max(3, segments);
    for (const Profile& profile : profiles) {
        if (profile.size() < 2) continue;
        // Distance walked along the outline up to each point; divided by the total it becomes v,
        // so the texture is spread by length and not by point count.
        std::vector<float> along(profile.size(), 0.0f);
        for (size_t i = 1; i < profile.size(); ++i)
            along[i] =
                along[i - 1] + std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
        // A profile whose points all coincide has no length; 1 avoids dividing by zero.
        const float total = along.back() > 0.0f ? along.back() : 1.0f;
        const auto base = uint32_t(m.vertices.size());
        const uint32_t ring = uint32_t(segments) + 1;  // the seam is doubled so the texture wraps once
        for (size_t i = 0; i < profile.size(); ++i) {
            const ProfilePoint& p = profile[i];
            glm::vec2 n = glm::normalize(glm::vec2(p.nr, p.ny));
            for (int j = 0; j <= segments; ++j) {
                float a = glm::two_pi<float>() * float(j) / float(segments);
                float c = std::cos(a), s = std::sin(a);
                MeshVertex v;
                v.position = {p.r * c, p.y, p.r * s};
                v.normal = glm::normalize(glm::vec3(n.x * c, n.y, n.x * s));
                v.uv = {float(j) / float(segments), along[i] / total};
                m.vertices.push_back(v);
            }
        }
        for (uint32_t i = 0; i + 1 < profile.size(); ++i)
            for (uint32_t j = 0; j < uint32_t(segments); ++j) {
                // a and b are neighbours round the ring, d and c the same two on the next profile
                // point. The order faces outward only while the profile runs bottom, out, up, in.
                // Where a ring lies on the axis its corners coincide, so one triangle of each pair
                // is dropped.
                uint32_t a = base + i * ring + j, b = a + 1, d = a + ring, c = d + 1;
                AddTriangle(m, a, c, b);
                AddTriangle(m, a, d, c);
            }
    }
    m.ComputeBounds();
    return m;
}

// A quarter circle of the outline about (cr, cy) from angle a0 to a1 (radians, 0 = outward).
void AddArc(Profile& p, float cr, float cy, float radius, float a0, float a1, int steps, bool skipFirst) {
    // steps must be at least 1, since it divides. skipFirst leaves out a start point that the
    // previous arc already added.
    for (int k = skipFirst ? 1 : 0; k <= steps; ++k) {
        float a = a0 + (a1 - a0) * float(k) / float(steps);
        float c = std::cos(a), s = std::sin(a);
        // cos(pi / 2) is not quite zero in floats: poles must sit exactly on the axis.
        if (std::abs(c) < 1e-6f) c = 0.0f;
        if (std::abs(s) < 1e-6f) s = 0.0f;
        // The unit direction from the arc's centre is also the outward normal.
        p.push_back({cr + radius * c, cy + radius * s, c, s});
    }
}

}  // namespace

void Mesh::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    boundsMin = boundsMax = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

Mesh Mesh::RoundedBox(const glm::vec3& size, float radius, int cornerSegments) {
    Mesh m;
    const glm::vec3 half = glm::max(size * 0.5f, glm::vec3(1e-6f));
    // Keeping r within the smallest half side means inner is never negative, which the clamp to
    // [-inner, inner] below depends on.
    const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const int cs = r > 0.0f ? std::max(1, cornerSegments) : 0;
    const glm::vec3 inner = half - glm::vec3(r);

    // Grid lines along one axis: the rounded band at each end, spaced so the normals turn in equal
    // steps (each face owns the first 45 degrees of its edge), and the flat middle.
    auto lines = [&](float h) {
        // With h = 1, r = 0.5 and cs = 2 this gives -1, -0.707, -0.5, 0.5, 0.707, 1. With cs = 0
        // only the two ends remain, one quad per face.
        std::vector<float> out;
        for (int k = cs; k >= 1; --k)
            out.push_back(-(h - r) - r * std::tan(glm::quarter_pi<float>() * float(k) / float(cs)));
        out.push_back(-(h - r));
        out.push_back(h - r);
        for (int k = 1; k <= cs; ++k)
            out.push_back((h - r) + r * std::tan(glm::quarter_pi<float>() * float(k) / float(cs)));
        return out;
    };

    struct Face {
        glm::vec3 n, u, v;  // u x v = n, so the grid winds outward
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    // The axes are signed unit vectors, so this picks the half size along whichever one is given.
    auto extent = [&](const glm::vec3& axis) { return std::abs(glm::dot(glm::abs(axis), half)); };
    for (const Face& f : faces) {
        const float hu = extent(f.u), hv = extent(f.v), hn = extent(f.n);
        const std::vector<float> us = lines(hu), vs = lines(hv);
        const auto base = uint32_t(m.vertices.size());
        for (float cv : vs)
            for (float cu : us) {
                glm::vec3 p = f.n * hn + f.u * cu + f.v * cv;
                MeshVertex vert;
                if (r > 0.0f) {
                    // core is the nearest point of the box shrunk by r, and the vertex is put at
                    // distance r from it. Over the flat middle that changes nothing; at a face's
                    // edge the direction is 45 degrees, the same as the neighbouring face reaches,
                    // so positions and normals meet without a gap.
                    glm::vec3 core = glm::clamp(p, -inner, inner);
                    glm::vec3 out = p - core;
                    glm::vec3 n = glm::length(out) > 1e-9f ? glm::normalize(out) : f.n;
                    vert.position = core + n * r;
                    vert.normal = n;
                } else {
                    vert.position = p;
                    vert.normal = f.n;
                }
                // Taken from the flat grid before rounding, so each face spans the whole texture
                // from 0 to 1.
                vert.uv = {(cu / hu) * 0.5f + 0.5f, (cv / hv) * 0.5f + 0.5f};
                m.vertices.push_back(vert);
            }
        const auto nu = uint32_t(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j)
            for (uint32_t i = 0; i + 1 < nu; ++i) {
                uint32_t a = base + j * nu + i, b = a + 1, d = a + nu, c = d + 1;
                AddTriangle(m, a, b, c);
                AddTriangle(m, a, c, d);
            }
    }
    m.ComputeBounds();
    return m;
}

namespace {

// Winds each triangle of a solid that is convex round the origin outward.
void AddOutward(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    // The sum of the corners points from the origin towards the face's middle; a normal against it
    // means the winding is inside out. The order of corners in a face table therefore does not
    // matter.
    const glm::vec3 &pa = m.vertices[a].position, &pb = m.vertices[b].position, &pc = m.vertices[c].position;
    if (glm::dot(glm::cross(pb - pa, pc - pa), pa + pb + pc) < 0.0f) std::swap(b, c);
    AddTriangle(m, a, b, c);
}

}  // namespace

Mesh Mesh::Icosahedron(float radius) {
    Mesh m;
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    // A corner at (0, 1, t) of length |(1, t)| reaches t / |(1, t)| of it along the axis.
    const float r = std::max(radius, 1e-6f) * std::sqrt(1.0f + t * t) / t;
    const glm::vec3 points[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    // With t about 1.618 the points are about 1.902 long, so r is about 1.176 times the radius.
    // The largest coordinate of a unit corner is about 0.851, and 0.851 * 1.176 brings the extent
    // back to the radius.
    for (const glm::vec3& p : points) {
        const glm::vec3 n = glm::normalize(p);
        m.vertices.push_back(
            {n * r, n, {std::atan2(n.z, n.x) / glm::two_pi<float>() + 0.5f, n.y * 0.5f + 0.5f}});
    }
    const uint32_t faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                   {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                   {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                   {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (const auto& f : faces) AddOutward(m, f[0], f[1], f[2]);
    m.ComputeBounds();
    return m;
}

// No radius gives four vertices per face with that face's normal: 24 vertices and 12 triangles.
Mesh Mesh::Box(const glm::vec3& size) {
    return RoundedBox(size, 0.0f, 0);
}

// Base, side and top are separate profiles, so each rim has two rings with different normals and
// shades as a hard edge. A height of zero leaves just the two discs.
Mesh Mesh::Cylinder(float radius, float height, int segments) {
    const float r = std::max(radius, 1e-6f), h = std::max(height, 0.0f) * 0.5f;
    return Lathe(
        {{{0, -h, 0, -1}, {r, -h, 0, -1}}, {{r, -h, 1, 0}, {r, h, 1, 0}}, {{r, h, 0, 1}, {0, h, 0, 1}}},
        segments);
}

Mesh Mesh::Cone(float radius, float height, int segments) {
    const float r = std::max(radius, 1e-6f), h = std::max(height, 0.0f) * 0.5f;
    // The side's normal leans up by as much as the side leans in.
    const glm::vec2 n = glm::normalize(glm::vec2(2.0f * h, r));
    return Lathe({{{0, -h, 0, -1}, {r, -h, 0, -1}}, {{r, -h, n.x, n.y}, {0, h, n.x, n.y}}}, segments);
}

Mesh Mesh::RoundedCylinder(float radius, float height, float edgeRadius, int segments, int edgeSegments) {
    const float r = std::max(radius, 1e-6f), h = std::max(height, 0.0f) * 0.5f;
    const float e = std::clamp(edgeRadius, 0.0f, std::min(r, h));
    if (e <= 0.0f) return Cylinder(radius, height, segments);
    const int steps = std::max(1, edgeSegments);
    // One profile from axis to axis makes the normals run smoothly over both rims. The flat ends
    // and the straight wall are the spans between the arcs. Radius 1, height 0.5 and edge 0.1 put
    // the arc centres at radius 0.9, heights -0.15 and 0.15.
    Profile p{{0, -h, 0, -1}};
    AddArc(p, r - e, -h + e, e, -glm::half_pi<float>(), 0.0f, steps, false);
    AddArc(p, r - e, h - e, e, 0.0f, glm::half_pi<float>(), steps, false);
    p.push_back({0, h, 0, 1});
    return Lathe({p}, segments);
}

Mesh Mesh::Capsule(float radius, float height, int segments, int capRings) {
    const float r = std::max(radius, 1e-6f);
    // Half the length between the two cap centres: height 2 with radius 0.5 gives 0.5. A height
    // below the diameter gives 0, a full sphere taller than asked for.
    const float straight = std::max(height - 2.0f * r, 0.0f) * 0.5f;
    const int steps = std::max(2, capRings);
    Profile p;
    AddArc(p, 0.0f, -straight, r, -glm::half_pi<float>(), 0.0f, steps, false);
    // With no straight part both arcs share the equator point, so the second skips it; otherwise
    // the gap between them forms the wall.
    AddArc(p, 0.0f, straight, r, 0.0f, glm::half_pi<float>(), steps, straight <= 0.0f);
    return Lathe({p}, segments);
}

// rings is split between the halves: 16 gives 8 steps each, while an odd 7 gives 3 each.
Mesh Mesh::Sphere(float radius, int segments, int rings) {
    return Capsule(radius, 0.0f, segments, std::max(2, rings / 2));
}

Mesh Mesh::Quad(const glm::vec2& size) {
    Mesh m;
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n{0, 0, -1};
    m.vertices = {{{-h.x, -h.y, 0}, n, {0, 0}},
                  {{h.x, -h.y, 0}, n, {1, 0}},
                  {{h.x, h.y, 0}, n, {1, 1}},
                  {{-h.x, h.y, 0}, n, {0, 1}}};
    // Going 0, 2, 1 makes the cross product point along -Z, matching the normal.
    m.indices = {0, 2, 1, 0, 3, 2};
    m.ComputeBounds();
    return m;
}

}  // namespace sn
