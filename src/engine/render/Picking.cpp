/*
 * Finds the nearest tappable box under a ray. Raycast walks the pick volumes in hierarchy order
 * and asks each for a world-space distance through Intersect, which carries the ray into the
 * node's local space so that a turned or scaled box can be tested as an axis-aligned one.
 */
#include "engine/render/Picking.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"

namespace sn {

float PickVolume::Intersect(const Ray& ray) const {
    // Slab test in the node's local space; the distance is measured back in world units.
    const glm::mat4& world = GetNode().WorldMatrix();
    glm::mat4 inv = glm::inverse(world);
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f));
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        // Parallel to this pair of faces: dividing would blow up, and the ray misses unless it
        // starts between them.
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return -1.0f;
            continue;
        }
        float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1.0f;
    }
    // From inside the box the exit face counts: tmin -1 and tmax 2 give 2.
    float t = tmin >= 0.0f ? tmin : tmax;
    if (t < 0.0f) return -1.0f;
    glm::vec3 localHit = o + d * t;
    glm::vec3 worldHit = glm::vec3(world * glm::vec4(localHit, 1.0f));
    return glm::length(worldHit - ray.origin);
}

bool Raycast(const Engine& engine, const Ray& ray, float maxDistance, RayHit& hit) {
    hit = RayHit{};
    float best = std::numeric_limits<float>::infinity();
    for (PickVolume* v : engine.tree.InHierarchyOrder<PickVolume>()) {
        if (!v->enabled || v->GetNode().PendingDestroy()) continue;
        float d = v->Intersect(ray);
        // On equal distances the earlier volume in hierarchy order stays.
        if (d < 0.0f || d > maxDistance || d >= best) continue;
        best = d;
        hit.node = v->NodePtr();
        hit.distance = d;
        // Lands on the box only if ray.direction has unit length.
        hit.point = ray.origin + ray.direction * d;
    }
    return hit.node != nullptr;
}

}  // namespace sn
