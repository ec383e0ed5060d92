/*
 * Wraps child rectangles into columns in two passes: the first gives each a column and a top while
 * measuring column widths, the second positions them once the widths are known. Children are
 * measured by SizeDelta, the list by its last laid-out height.
 */
#include "engine/ui/VerticalStack.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/UiRect.h"

namespace sn {

void VerticalStack::Arrange() {
    Node& list = GetNode();
    const auto* own = list.GetComponent<UiRect>();
    const float room = own ? own->Size().y : 0.0f;
    // Children go down a column until the next would pass the list's bottom edge, then start the
    // next column; the columns are centred side by side.
    struct Placed {
        Node* node;
        UiRect* rect;
        int column;
        float top;
    };
    std::vector<Placed> placed;
    std::vector<float> widths{0.0f};
    float top = 0.0f;
    for (int i = 0; i < list.ChildCount(); ++i) {
        Node* child = list.Child(i);
        auto* rect = child ? child->GetComponent<UiRect>() : nullptr;
        if (!rect) continue;
        const glm::vec2 size = rect->SizeDelta();
        // A child taller than the list stays at a column's top instead of leaving an empty column,
        // and zero room turns wrapping off. With room 300, spacing 10 and children 140 high, the
        // third would end at 440, so it opens column 1.
        if (top > 0.0f && room > 0.0f && top + size.y > room + 0.5f) {
            widths.push_back(0.0f);
            top = 0.0f;
        }
        placed.push_back({child, rect, int(widths.size()) - 1, top});
        widths.back() = std::max(widths.back(), size.x);
        top += size.y + spacing;
    }
    float total = spacing * float(widths.size() - 1);
    for (float w : widths) total += w;
    std::vector<float> centres;
    // Widths 100 and 60 with spacing 10 total 170, giving centres at -35 and 55.
    float left = -total * 0.5f;
    for (float w : widths) {
        centres.push_back(left + w * 0.5f);
        left += w + spacing;
    }
    for (const Placed& p : placed) {
        p.rect->SetAnchor({0.5f, 1.0f});
        p.rect->SetPivot({0.5f, 1.0f});
        p.node->SetLocalPosition({widths.size() > 1 ? centres[size_t(p.column)] : 0.0f, -p.top, 0.0f});
    }
}

}  // namespace sn
