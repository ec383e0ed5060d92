/*
 * Holds the placement an element asks for and reports where the layout put it. Setters mark the
 * node dirty for Canvas::Layout, which writes size_, so corners and hit tests describe the last
 * layout, not a setter call made since.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace sn {

void UiRect::Changed() {
    if (Node* n = NodePtr()) n->MarkLayoutDirty();
}

void UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void UiRect::SetPivot(glm::vec2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    Changed();
}

void UiRect::SetSizeDelta(glm::vec2 size) {
    if (size == sizeDelta_) return;
    sizeDelta_ = size;
    Changed();
}

void UiRect::SetSafeArea(bool safe) {
    if (safe == safeArea_) return;
    safeArea_ = safe;
    Changed();
}

// Wide defines no equality, so even an identical placement marks the layout dirty.
void UiRect::SetWidePlacement(const Wide& wide) {
    wide_ = wide;
    Changed();
}

void UiRect::SetUnderBanner(bool under) {
    if (under == underBanner_) return;
    underBanner_ = under;
    Changed();
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
    const glm::vec2 pivot = PlacedPivot();
    // The node's origin is the pivot: a 100 by 40 rectangle with pivot (0.5, 1) runs from (-50,
    // -40) to (50, 0).
    glm::vec2 lo = -pivot * size_, hi = (glm::vec2(1.0f) - pivot) * size_;
    const Node& n = GetNode();
    return {n.TransformPoint({lo.x, lo.y, 0}), n.TransformPoint({lo.x, hi.y, 0}),
            n.TransformPoint({hi.x, hi.y, 0}), n.TransformPoint({hi.x, lo.y, 0})};
}

Canvas* UiRect::OwningCanvas() const {
    for (const Node* n = &GetNode(); n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool UiRect::ScreenRect(glm::vec2& min, glm::vec2& max) const {
    Canvas* canvas = OwningCanvas();
    if (!canvas) return false;
    // Starts inverted so the first corner sets both bounds. A rotated element yields its bounding
    // box, which ContainsScreenPoint then tests.
    min = glm::vec2(1e30f);
    max = glm::vec2(-1e30f);
    for (auto& c : WorldCorners()) {
        glm::vec2 p = canvas->WorldToScreen(c);
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return true;
}

bool UiRect::ContainsScreenPoint(glm::vec2 p) const {
    glm::vec2 lo, hi;
    if (!ScreenRect(lo, hi)) return false;
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace sn
