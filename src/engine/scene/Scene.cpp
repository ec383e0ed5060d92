/*
 * Owns a scene's root nodes and keeps their order. Adding, removing or moving a root tells the
 * engine's tree, whose ordered component lists depend on root places. Nodes added here are not
 * brought alive; the tree does that as a separate step. Lookups try the roots in order and return
 * pointers the scene still owns.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/SceneTree.h"

namespace sn {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    roots_.clear();
}

Node* Scene::CreateNode(std::string name) {
    auto node = std::make_unique<Node>(engine_, std::move(name));
    Node* raw = node.get();
    AddRoot(std::move(node));
    return raw;
}

void Scene::AddRoot(std::unique_ptr<Node> node) {
    node->parent_ = nullptr;
    node->SetSceneRecursive(this);
    node->MarkDirty();
    roots_.push_back(std::move(node));
    engine_.tree.Reordered();
}

std::unique_ptr<Node> Scene::RemoveRoot(Node* node) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [node](auto& r) { return r.get() == node; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    roots_.erase(it);
    engine_.tree.Reordered();
    return owned;
}

int Scene::RootIndex(const Node* node) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == node) return int(i);
    return -1;
}

void Scene::SetRootIndex(Node* node, int index) {
    int from = RootIndex(node);
    if (from < 0) return;
    int to = std::clamp(index, 0, int(roots_.size()) - 1);
    auto owned = std::move(roots_[size_t(from)]);
    roots_.erase(roots_.begin() + from);
    // The index was clamped against the full count, so after the erase it is at most the new size
    // and still valid here. Moving A to 2 in A, B, C leaves B, C and then gives B, C, A.
    roots_.insert(roots_.begin() + to, std::move(owned));
    engine_.tree.Reordered();
}

Node* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // When the rest of the path is absent, a later root of the same name may still have it.
        if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

Node* Scene::FindWithTag(std::string_view tag) const {
    Node* found = nullptr;
    for (auto& r : roots_) {
        r->Walk([&](Node& n) {
            // Walk cannot stop early, so the guard keeps the first match in pre-order.
            if (!found && n.tag == tag) found = &n;
        });
        if (found) break;
    }
    return found;
}

}  // namespace sn
