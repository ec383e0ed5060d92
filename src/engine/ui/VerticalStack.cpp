#include "engine/ui/VerticalStack.h"

#include "engine/scene/Node.h"
#include "engine/ui/UiRect.h"

namespace sn {

void VerticalStack::Arrange() {
    Node& list = GetNode();
    float top = 0.0f;
    for (int i = 0; i < list.ChildCount(); ++i) {
        Node* child = list.Child(i);
        auto* rect = child ? child->GetComponent<UiRect>() : nullptr;
        if (!rect) continue;
        rect->SetAnchor({0.5f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        child->SetLocalPosition({0.0f, -top, 0.0f});
        top += rect->SizeDelta().y + spacing;
    }
}

}  // namespace sn
