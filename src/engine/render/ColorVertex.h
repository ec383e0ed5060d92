#pragma once
#include <glm/glm.hpp>

namespace sn {

// The vertex of everything drawn unlit: interface, sprites, lines, text. The colour is
// premultiplied by its alpha; an alpha of zero with a colour adds light.
struct ColorVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

inline glm::vec4 Premultiply(const glm::vec4& c) {
    return {glm::vec3(c) * c.a, c.a};
}

}  // namespace sn
