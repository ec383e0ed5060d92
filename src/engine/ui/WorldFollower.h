#pragma once
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace sn {

class Node;
class Camera;

// Keeps an element of an overlay canvas over a point of the world: after the frame's moves it
// places its node where the camera shows the target, and shows its first child only while the
// target is shown, so a badge comes and goes with what it marks.
class WorldFollower : public Behaviour {
  public:
    Weak<Node> target;
    glm::vec3 offset{0.0f};  // from the target's origin, world units
    Weak<Camera> camera;     // the main camera when empty

    void OnLateFrame() override;
};

}  // namespace sn
