/*
 * Finds the interface elements under a screen point and turns a press and release into a button
 * click. DrawOrder groups graphics under their outermost canvas, ElementsUnder walks those groups
 * backwards so that the topmost hit comes first, and Update climbs from that hit to a button. The
 * grouping is cached by the tree's version, and pressed_ carries the button from press to release.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace sn {
const std::vector<const EventSystem::CanvasGraphics*>& EventSystem::DrawOrder() const {
    const SceneTree& tree = engine_.tree;
    if (groupsVersion_ != tree.Version()) {
        groupsVersion_ = tree.Version();
        groups_.clear();
        // A nested canvas is drawn with the outermost one above it.
        auto outermost = [](Node& node) {
            Canvas* top = nullptr;
            for (Node* n = &node; n; n = n->Parent())
                if (auto* c = n->GetComponent<Canvas>()) top = c;
            return top;
        };
        for (Canvas* c : tree.InHierarchyOrder<Canvas>())
            if (outermost(c->GetNode()) == c) groups_.push_back({c, {}});
        for (Graphic* g : tree.InHierarchyOrder<Graphic>()) {
            Canvas* top = outermost(g->GetNode());
            // A graphic with no canvas above it joins no group, so ElementsUnder cannot report it.
            if (!top) continue;
            for (CanvasGraphics& group : groups_)
                if (group.canvas == top) {
                    group.graphics.push_back(g);
                    break;
                }
        }
    }
    // Sort orders may change without the tree changing, so this part runs every time.
    drawOrder_.clear();
    // These point into groups_, which is complete by now; a later rebuild of it refills this list
    // as well.
    for (const CanvasGraphics& group : groups_) drawOrder_.push_back(&group);
    // The stable sort keeps hierarchy order among equals: sort orders 1, 0, 1 come out as second,
    // first, third.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](auto* a, auto* b) { return a->canvas->sortOrder < b->canvas->sortOrder; });
    return drawOrder_;
}

std::vector<Node*> EventSystem::ElementsUnder(glm::vec2 p) const {
    std::vector<Node*> hits;
    const auto& order = DrawOrder();
    for (auto group = order.rbegin(); group != order.rend(); ++group)
        for (auto it = (*group)->graphics.rbegin(); it != (*group)->graphics.rend(); ++it) {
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
        // The topmost hit alone decides, so a raycast target with no button above it blocks the
        // buttons behind it.
        Button* b = hits.empty() ? nullptr : HandlerOf(hits.front());
        if (Button* old = pressed_.get()) old->pressed_ = false;
        pressed_ = b;
        selected_ = b ? b->NodePtr() : nullptr;
        if (b) b->pressed_ = true;
    }
    // Tested after the press, so a press and release within one update still click.
    if (in.Released()) {
        Button* b = pressed_.get();
        pressed_.reset();
        if (!b) return;
        b->pressed_ = false;
        auto hits = ElementsUnder(in.Position());
        // Buttons are compared, not graphics: pressing a button's label and releasing over its
        // icon counts.
        if (hits.empty() || HandlerOf(hits.front()) != b) return;
        if (!b->interactable || !b->GetNode().ActiveInHierarchy() || b->GetNode().PendingDestroy()) return;
        b->Click();
    }
}

}  // namespace sn
