#pragma once
#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

class Canvas;

// The rectangle of an interface element, placed by the canvas above it.
class UiRect final : public Component {
  public:
    static constexpr int kNodeSlot = NodeSlots::rect;
    int NodeSlot() const override { return kNodeSlot; }
    UiRect() = default;
    explicit UiRect(glm::vec2 size) : sizeDelta_(size) {}

    // Each change tells the canvas above that it has something to lay out again; a canvas where
    // nothing changed is not walked.
    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetAnchor(glm::vec2 anchor) { SetAnchors(anchor, anchor); }
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 size);
    // Anchors to the screen's safe area instead of the whole canvas, so bars and buttons stay clear
    // of notches and home indicators while a full-screen background leaves it off. Honoured for
    // elements placed directly on a canvas; deeper ones follow their parent.
    bool SafeArea() const { return safeArea_; }
    void SetSafeArea(bool safe);
    // The banner's own strip: it lays out in the safe area as the device gives it, under the part
    // the banner takes from everything else.
    bool UnderBanner() const { return underBanner_; }
    void SetUnderBanner(bool under);

    // Where the element goes on a screen wider than it is tall, field by field; what is left out
    // stays as set above. The shift moves it from where it stands upright, so code that moves the
    // element moves it from there in both.
    struct Wide {
        std::optional<glm::vec2> anchorMin, anchorMax, pivot, sizeDelta, shift;
        std::optional<bool> safeArea;
    };
    const std::optional<Wide>& WidePlacement() const { return wide_; }
    void SetWidePlacement(const Wide& wide);

    // Set by the layout.
    glm::vec2 Size() const { return size_; }
    // The pivot in use: the wide one on a wide canvas.
    glm::vec2 PlacedPivot() const { return placedWide_ && wide_ && wide_->pivot ? *wide_->pivot : pivot_; }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The element's rectangle in screen pixels (y up): min and max corners.
    bool ScreenRect(glm::vec2& min, glm::vec2& max) const;
    bool ContainsScreenPoint(glm::vec2 p) const;
    Canvas* OwningCanvas() const;

    // Stretch over the whole parent.
    void Stretch() {
        SetAnchors({0, 0}, {1, 1});
        SetSizeDelta({0, 0});
    }

  private:
    friend class Canvas;
    void Changed();
    // Anchors are fractions of the parent's rectangle; the node's local position is the offset of
    // the pivot from the anchor point; sizeDelta is added to the anchors' span (so with both anchors
    // equal it is the size).
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    bool safeArea_ = false;
    bool underBanner_ = false;
    std::optional<Wide> wide_;
    glm::vec2 size_{100.0f, 100.0f};
    bool placedWide_ = false;
};

}  // namespace sn
