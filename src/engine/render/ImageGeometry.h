#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace sn {

// A corner of an interface triangle in the element's own space, with its texture coordinate.
struct UiPoint {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
};

// The triangles of an image's rectangle [lo, hi], three points each.
class ImageGeometry {
  public:
    static void Simple(glm::vec2 lo, glm::vec2 hi, std::vector<UiPoint>& out);
    // Nine pieces: the corners keep their size (border: left, bottom, right, top in the element's
    // units; uvBorder the same edges as fractions of the picture); edges and middle stretch. A
    // rectangle smaller than its borders shrinks them in proportion.
    static void Sliced(glm::vec2 lo, glm::vec2 hi, glm::vec4 border, glm::vec4 uvBorder,
                       std::vector<UiPoint>& out);
    // The part of the rectangle shown by a fill amount in [0, 1].
    static void Filled(glm::vec2 lo, glm::vec2 hi, Image::FillMethod method, float amount, int origin,
                       bool clockwise, std::vector<UiPoint>& out);
    // The largest rectangle of the picture's aspect centred in [lo, hi].
    static void FitAspect(glm::vec2& lo, glm::vec2& hi, float aspect);
    // Everything an Image asks for, with its sprite's borders. A bordered picture filled
    // horizontally or vertically is drawn sliced over the filled part, so a rounded bar grows
    // with round ends instead of being cut off.
    static void Build(const Image& image, glm::vec2 lo, glm::vec2 hi, std::vector<UiPoint>& out);
};

}  // namespace sn
