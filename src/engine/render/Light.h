#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

// A light at its node. A directional light shines along the node's forward axis (+Z); a point
// light fades to nothing at its range.
class Light : public Component {
  public:
    std::type_index RegistryKey() const override { return typeid(Light); }
    enum class Type { Directional, Point };
    Light() = default;
    explicit Light(Type t) : type(t) {}
    bool enabled = true;
    Type type = Type::Directional;
    glm::vec3 color{1.0f};  // sRGB, as picked
    float intensity = 1.0f;
    float range = 10.0f;  // point lights only, world units
};

}  // namespace sn
