#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace sn {
namespace {

void CollectDrawOrder(Node& node, std::vector<Graphic*>& out) {
    if (!node.ActiveSelf() || node.PendingDestroy()) return;
    for (auto& c : node.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) out.push_back(g);
    for (auto& child : node.Children()) CollectDrawOrder(*child, out);
}

}  // namespace

std::vector<Node*> EventSystem::ElementsUnder(glm::vec2 p) const {
    std::vector<Canvas*> canvases = engine_.FindAll<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Graphic*> drawn;
    for (Canvas* c : canvases) {
        // Nested canvases are drawn with their parent.
        if (c->GetNode().Parent() && c->GetNode().Parent()->GetComponentInParent<Canvas>()) continue;
        CollectDrawOrder(c->GetNode(), drawn);
    }
    std::vector<Node*> hits;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        auto* r = g->GetNode().GetComponent<UiRect>();
        if (r && r->ContainsScreenPoint(p)) hits.push_back(g->NodePtr());
    }
    return hits;
}

bool EventSystem::IsPointerOverElement() const {
    return !ElementsUnder(engine_.input.Position()).empty();
}

static Button* HandlerOf(Node* n) {
    for (; n; n = n->Parent())
        if (auto* b = n->GetComponent<Button>()) return b;
    return nullptr;
}

void EventSystem::Update() {
    const Input& in = engine_.input;
    if (in.Pressed()) {
        auto hits = ElementsUnder(in.PressPosition());
        Button* b = hits.empty() ? nullptr : HandlerOf(hits.front());
        if (Button* old = pressed_.get()) old->pressed_ = false;
        pressed_ = b;
        selected_ = b ? b->NodePtr() : nullptr;
        if (b) b->pressed_ = true;
    }
    if (in.Released()) {
        Button* b = pressed_.get();
        pressed_.reset();
        if (!b) return;
        b->pressed_ = false;
        auto hits = ElementsUnder(in.Position());
        if (hits.empty() || HandlerOf(hits.front()) != b) return;
        if (!b->interactable || !b->GetNode().ActiveInHierarchy() || b->GetNode().PendingDestroy()) return;
        b->Click();
    }
}

}  // namespace sn
