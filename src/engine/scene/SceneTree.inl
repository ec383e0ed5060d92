#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace sn {

template <class T, class F>
void SceneTree::ForEach(F&& f) const {
    const TypeRegistry* r = Find(typeid(T));
    if (!r) return;
    // By index with the count fixed: what registers meanwhile waits for the next pass.
    const size_t count = r->items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = r->items[i];
        if (c && !c->GetNode().PendingDestroy()) f(*static_cast<T*>(c));
    }
}

template <class T>
ComponentList<T> SceneTree::InHierarchyOrder() const {
    return ComponentList<T>(Ordered(typeid(T)));
}

}  // namespace sn
