#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

class Canvas;

// The rectangle of an interface element. Anchors are fractions of the parent's rectangle; the
// node's local position is the offset of the pivot from the anchor point; sizeDelta is added to the
// anchors' span (so with both anchors equal it is the size).
class UiRect : public Component {
  public:
    UiRect() = default;
    explicit UiRect(glm::vec2 size) : sizeDelta(size) {}
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // Anchors to the screen's safe area instead of the whole canvas, so bars and buttons stay clear
    // of notches and home indicators while a full-screen background leaves it off. Honoured for
    // elements placed directly on a canvas; deeper ones follow their parent.
    bool safeArea = false;
    // The banner's own strip: it lays out in the safe area as the device gives it, under the part
    // the banner takes from everything else.
    bool underBanner = false;

    // Set by the layout.
    glm::vec2 Size() const { return size_; }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The element's rectangle in screen pixels (y up): min and max corners.
    bool ScreenRect(glm::vec2& min, glm::vec2& max) const;
    bool ContainsScreenPoint(glm::vec2 p) const;
    Canvas* OwningCanvas() const;

    // Stretch over the whole parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
    }

  private:
    friend class Canvas;
    glm::vec2 size_{100.0f, 100.0f};
};

}  // namespace sn
