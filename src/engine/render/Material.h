#pragma once
#include <string>

#include <glm/glm.hpp>

namespace sn {

// How a surface looks. Colours are as picked by eye (sRGB); lighting happens in linear light.
struct Material {
    glm::vec4 color{1.0f};
    std::string texture;       // a texture by name, multiplied with the colour; empty: none
    glm::vec3 emissive{0.0f};  // added after lighting (glows without light)
    bool unlit = false;        // shows its colour as is, ignoring the lights
    float specular = 0.25f;    // strength of the highlight
    float shininess = 32.0f;   // tightness of the highlight
    // Lit at the corners of its triangles rather than at every pixel: far cheaper, and the same for
    // flat faces under an orthographic camera; curved surfaces need enough triangles to carry it.
    bool vertexLit = false;

    // Alpha below one is drawn after the opaque world, back to front.
    bool Transparent() const { return color.a < 0.999f; }
};

}  // namespace sn
