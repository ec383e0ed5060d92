#pragma once
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace sn {

class Camera;
class Node;

// The root of an interface. Lays out its elements for a reference resolution, scaled to the screen
// by a blend of width and height. Overlay canvases are in screen pixels; camera canvases sit in
// front of a camera in its world units.
class Canvas final : public Component {
  public:
    static constexpr int kNodeSlot = NodeSlots::canvas;
    int NodeSlot() const override { return kNodeSlot; }
    std::type_index RegistryKey() const override { return typeid(Canvas); }
    enum class Mode { Overlay, Camera };
    Mode mode = Mode::Overlay;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: follow the height
    int sortOrder = 0;
    Weak<sn::Camera> camera;
    float planeDistance = 10.0f;

    void OnAttached() override;
    float ScaleFactor() const { return scale_; }
    // Places the canvas for the current screen and lays out every element under it.
    void Layout();
    // World point -> screen pixels.
    glm::vec2 WorldToScreen(const glm::vec3& world) const;

    // The screen's safe area in the canvas's own units, centred on the canvas like its rectangle.
    glm::vec2 SafeMin() const { return safeMin_; }
    glm::vec2 SafeMax() const { return safeMax_; }
    // Wider than tall: elements with a wide placement take it.
    bool Wide() const { return wide_; }

  private:
    // Only the elements placed on the canvas itself (onCanvas) can anchor to the safe area.
    void LayoutChildren(Node& node, glm::vec2 parentSize, glm::vec2 parentPivot, bool onCanvas);
    float scale_ = 1.0f;
    bool wide_ = false;
    glm::vec2 safeMin_{0.0f}, safeMax_{0.0f};
    // What the elements were last placed for.
    glm::vec2 laidOutSize_{-1.0f}, laidOutSafeMin_{0.0f}, laidOutSafeMax_{0.0f};
    float laidOutBannerTop_ = 0.0f;
    float bannerTop_ = 0.0f;  // the safe area's bottom edge above a shown banner, canvas units
};

}  // namespace sn
