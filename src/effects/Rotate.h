#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

// Swings its node between its own rotation and endv (Euler angles, degrees) for as long as it
// lives: 2 s each way, at an even pace.
class Rotate : public Behaviour {
  public:
    glm::vec3 endv{0.0f};

    void OnSceneStart() override;
};

}  // namespace sn
