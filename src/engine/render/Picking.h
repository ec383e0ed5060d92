#pragma once
#include <glm/glm.hpp>

#include "engine/render/Camera.h"

namespace sn {

class Engine;
class Node;

// A box in the node's local space that ray picks can hit. Only nodes that should be tappable
// carry one.
class PickVolume : public Component {
  public:
    PickVolume() = default;
    PickVolume(glm::vec3 boxCenter, glm::vec3 boxSize) : center(boxCenter), size(boxSize) {}
    bool enabled = true;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // Distance along the ray to the box, or a negative number on a miss.
    float Intersect(const Ray& ray) const;
};

struct RayHit {
    Node* node = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

// The nearest pick volume on a shown node within maxDistance of the ray's origin.
bool Raycast(Engine& engine, const Ray& ray, float maxDistance, RayHit& hit);

}  // namespace sn
