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
    std::type_index RegistryKey() const override { return typeid(PickVolume); }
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

// A pick of the main camera's ray through a screen point, against every pick volume.
struct PointerPick {
    bool made = false;  // a camera was there to cast from
    Ray ray;
    Weak<Node> node;  // the nearest volume's node; empty on a miss
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

// The nearest pick volume on a shown node within maxDistance of the ray's origin.
bool Raycast(const Engine& engine, const Ray& ray, float maxDistance, RayHit& hit);

}  // namespace sn
