#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

// A textured quad in the world, for figures and effects. A billboard turns to face the camera;
// otherwise it lies in its node's XY plane. Always drawn with the transparent things.
class SpriteRenderer : public Component {
  public:
    std::type_index RegistryKey() const override { return typeid(SpriteRenderer); }
    bool enabled = true;
    std::string texture;  // by name; empty: a plain colour quad
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};                // world units, before the node's scale
    glm::vec2 pivot{0.5f, 0.5f};               // the point of the quad at the node
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the texture shown: left, top, width, height
    bool billboard = true;
    bool additive = false;  // adds light (glows, sparkles) instead of covering
    int sortingOrder = 0;   // breaks ties between sprites at the same depth
};

}  // namespace sn
