#pragma once
#include <string>

#include <glm/glm.hpp>

namespace sn {

// A picture for the interface: a texture by name, its natural size in pixels and, for panels that
// stretch, the border that keeps its size (left, bottom, right, top).
struct Sprite {
    std::string texture;
    glm::vec2 size{100.0f, 100.0f};
    glm::vec4 border{0.0f};
    bool operator==(const Sprite& o) const {
        return texture == o.texture && size == o.size && border == o.border;
    }
    bool Empty() const { return texture.empty(); }
};

}  // namespace sn
