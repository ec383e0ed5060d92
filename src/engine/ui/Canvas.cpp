#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace sn {

void Canvas::OnAttached() {
    if (!GetNode().GetComponent<UiRect>()) GetNode().AddComponent<UiRect>();
}

void Canvas::Layout() {
    Node& n = GetNode();
    const Screen& s = GetEngine().screen;
    glm::vec2 screen{float(std::max(1, s.width)), float(std::max(1, s.height))};
    // Blend the width and height ratios in log space, so a screen twice as wide and half as tall
    // keeps the reference scale at 0.5.
    float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
    scale_ = std::exp2(lw + (lh - lw) * matchWidthOrHeight);
    glm::vec2 size = screen / scale_;
    wide_ = size.x > size.y;
    auto* rect = n.GetComponent<UiRect>();
    if (!rect) rect = n.AddComponent<UiRect>();
    rect->anchorMin_ = rect->anchorMax_ = rect->pivot_ = {0.5f, 0.5f};
    rect->sizeDelta_ = rect->size_ = size;
    // Insets are screen pixels; a safe area narrower than its insets leaves an empty strip, never a
    // rectangle turned inside out.
    const ScreenInsets& in = s.safeInsets;
    auto inset = [](float v, float limit) { return std::clamp(v, 0.0f, limit); };
    safeMin_ = -size * 0.5f + glm::vec2(inset(in.left, screen.x), inset(in.bottom, screen.y)) / scale_;
    safeMax_ = glm::max(safeMin_,
                        size * 0.5f - glm::vec2(inset(in.right, screen.x), inset(in.top, screen.y)) / scale_);
    bannerTop_ = std::min(safeMax_.y, safeMin_.y + std::max(0.0f, s.bannerHeight) / scale_);
    Camera* cam = camera.get();
    if (mode == Mode::Camera && cam) {
        Node& cn = cam->GetNode();
        float worldPerPixel =
            cam->orthographic
                ? 2.0f * cam->HalfHeight() / screen.y
                : 2.0f * planeDistance * std::tan(glm::radians(cam->fieldOfView) * 0.5f) / screen.y;
        n.SetPosition(cn.Position() + cn.Forward() * planeDistance);
        n.SetRotation(cn.Rotation());
        n.SetLocalScale(glm::vec3(worldPerPixel * scale_));
    } else {
        if (n.Parent()) n.SetParent(nullptr, false);
        n.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        n.SetLocalRotation(glm::quat(1, 0, 0, 0));
        n.SetLocalScale(glm::vec3(scale_));
    }
    // The elements' places follow from the canvas's size, safe area and banner and from their own
    // rectangles: when none of those changed, last time's places stand.
    const bool changed = n.TakeLayoutDirty();
    if (changed || size != laidOutSize_ || safeMin_ != laidOutSafeMin_ || safeMax_ != laidOutSafeMax_ ||
        bannerTop_ != laidOutBannerTop_) {
        laidOutSize_ = size;
        laidOutSafeMin_ = safeMin_;
        laidOutSafeMax_ = safeMax_;
        laidOutBannerTop_ = bannerTop_;
        LayoutChildren(n, size, rect->pivot_, true);
    }
}

void Canvas::LayoutChildren(Node& node, glm::vec2 parentSize, glm::vec2 parentPivot, bool onCanvas) {
    for (auto& child : node.Children()) {
        if (child->GetComponent<Canvas>()) continue;  // a nested canvas lays out itself
        auto* r = child->GetComponent<UiRect>();
        if (!r) {
            LayoutChildren(*child, parentSize, parentPivot, onCanvas);
            continue;
        }
        // A screen wider than tall takes the wide placement where the element has one.
        const UiRect::Wide* wide = wide_ && r->wide_ ? &*r->wide_ : nullptr;
        r->placedWide_ = wide != nullptr;
        auto pick = [wide](auto field, const auto& tall) {
            return wide && (wide->*field) ? *(wide->*field) : tall;
        };
        const glm::vec2 anchorMin = pick(&UiRect::Wide::anchorMin, r->anchorMin_);
        const glm::vec2 anchorMax = pick(&UiRect::Wide::anchorMax, r->anchorMax_);
        const glm::vec2 pivot = pick(&UiRect::Wide::pivot, r->pivot_);
        const glm::vec2 sizeDelta = pick(&UiRect::Wide::sizeDelta, r->sizeDelta_);
        const glm::vec2 shift = pick(&UiRect::Wide::shift, glm::vec2(0.0f));
        const bool safeArea = pick(&UiRect::Wide::safeArea, r->safeArea_);
        glm::vec2 parentMin = -parentPivot * parentSize;
        glm::vec2 span = parentSize;
        if (onCanvas && safeArea) {
            parentMin = r->underBanner_ ? safeMin_ : glm::vec2(safeMin_.x, bannerTop_);
            span = safeMax_ - parentMin;
        }
        glm::vec2 aMin = parentMin + anchorMin * span;
        glm::vec2 aMax = parentMin + anchorMax * span;
        r->size_ = (aMax - aMin) + sizeDelta;
        glm::vec2 ref = aMin + (aMax - aMin) * pivot + shift;
        child->SetLayoutOffset({ref, 0.0f});
        LayoutChildren(*child, r->size_, pivot, false);
    }
}

glm::vec2 Canvas::WorldToScreen(const glm::vec3& world) const {
    Camera* cam = camera.get();
    if (mode == Mode::Camera && cam) return glm::vec2(cam->WorldToScreenPoint(world));
    // Without a camera the canvas is posed in pixels, so world x and y already are screen
    // coordinates.
    return {world.x, world.y};
}

}  // namespace sn
