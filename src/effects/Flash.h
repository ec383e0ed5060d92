#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

// A short burst that ends by itself: each time its node is shown it pops up from nothing, turns
// once and fades out; then it hides itself, or removes itself when it is a placed copy.
class Flash : public Behaviour {
  public:
    float duration = 0.8f;
    bool removeWhenDone = false;

    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace sn
