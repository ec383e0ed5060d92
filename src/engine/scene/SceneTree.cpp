#include "engine/scene/SceneTree.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace sn {

SceneTree::SceneTree(Engine& engine) : engine_(engine) {}

SceneTree::~SceneTree() {
    // A component still registered when the tree goes (none after Engine::Shutdown) must not
    // reach back into it as it dies.
    for (auto& [type, r] : registries_)
        for (Component* c : r.items)
            if (c) c->registry_ = nullptr;
}

void SceneTree::Clear() {
    behaviours_.clear();
    unstarted_.clear();
}

Scene* SceneTree::TargetScene() const {
    return building_ ? building_ : engine_.scenes.Active();
}

// --- registries ---------------------------------------------------------------------------------

const TypeRegistry* SceneTree::Find(const std::type_info& type) const {
    auto it = registries_.find(std::type_index(type));
    return it == registries_.end() ? nullptr : &it->second;
}

size_t SceneTree::RegisteredCount(const std::type_info& type) const {
    const TypeRegistry* r = Find(type);
    return r ? r->items.size() - r->holes : 0;
}

void SceneTree::Register(Component& c) {
    if (c.registry_) return;
    TypeRegistry& r = registries_[c.RegistryKey()];
    r.version = &version_;
    c.registry_ = &r;
    c.slot_ = r.items.size();
    r.items.push_back(&c);
    ++version_;
}

void SceneTree::Unregister(Component& c) {
    TypeRegistry* r = c.registry_;
    if (!r) return;
    r->items[c.slot_] = nullptr;
    ++r->holes;
    ++*r->version;
    c.registry_ = nullptr;
}

void SceneTree::RegisterSubtree(Node& node) {
    if (!node.activeSelf_) return;
    for (auto& c : node.components_) Register(*c);
    for (auto& child : node.children_) RegisterSubtree(*child);
}

void SceneTree::UnregisterSubtree(Node& node) {
    node.Walk([](Node& n) {
        for (auto& c : n.components_) Unregister(*c);
    });
}

void SceneTree::Compact() {
    for (auto& [type, r] : registries_) {
        if (r.holes == 0) continue;
        size_t kept = 0;
        for (Component* c : r.items)
            if (c) {
                c->slot_ = kept;
                r.items[kept++] = c;
            }
        r.items.resize(kept);
        r.holes = 0;
    }
}

const std::vector<Component*>& SceneTree::Ordered(const std::type_info& type) const {
    OrderCache& cache = ordered_[std::type_index(type)];
    if (cache.version == version_) return cache.items;
    cache.version = version_;
    cache.items.clear();
    const TypeRegistry* r = Find(type);
    if (!r) return cache.items;
    // A node's place in a walk of the scenes: the scene (active first, then the persistent one),
    // then its ancestors' places among their siblings, from the root down. Each parent's children
    // are numbered once, so a node among thousands of siblings costs no search.
    const Scene* persistent = &engine_.scenes.Persistent();
    std::unordered_map<const Node*, int> place;
    std::unordered_map<const void*, bool> numbered;
    auto placeOf = [&](const Node& n) {
        const void* owner = n.Parent() ? static_cast<const void*>(n.Parent()) : n.GetScene();
        if (!numbered[owner]) {
            numbered[owner] = true;
            const auto& siblings = n.Parent() ? n.Parent()->children_ : n.GetScene()->roots_;
            for (size_t i = 0; i < siblings.size(); ++i) place[siblings[i].get()] = int(i);
        }
        return place[&n];
    };
    std::vector<std::pair<std::vector<int>, Component*>> keyed;
    for (Component* c : r->items) {
        if (!c || c->GetNode().PendingDestroy()) continue;
        std::vector<int> path;
        for (const Node* n = &c->GetNode(); n; n = n->Parent()) path.push_back(placeOf(*n));
        path.push_back(c->GetNode().GetScene() == persistent ? 1 : 0);
        std::reverse(path.begin(), path.end());
        keyed.emplace_back(std::move(path), c);
    }
    // Components of one node keep their order on it (the sort is stable, the registry in order
    // of attachment for one node).
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    cache.items.reserve(keyed.size());
    for (auto& k : keyed) cache.items.push_back(k.second);
    return cache.items;
}

// --- lifecycle ----------------------------------------------------------------------------------

void SceneTree::Create(Behaviour& b) {
    if (b.created_) return;
    b.created_ = true;
    if (!b.registered_) {
        b.registered_ = true;
        behaviours_.push_back({&b, Weak<Behaviour>(&b)});
        unstarted_.push_back({&b, Weak<Behaviour>(&b)});
    }
    b.OnCreated();
}

void SceneTree::Show(Behaviour& b) {
    if (b.shownCalled_ || !b.enabled_ || b.GetNode().PendingDestroy()) return;
    b.shownCalled_ = true;
    b.OnShown();
}

void SceneTree::Hide(Behaviour& b) {
    if (!b.shownCalled_) return;
    b.shownCalled_ = false;
    b.OnHidden();
}

void SceneTree::BringToLife(Node& subtree) {
    if (!subtree.ActiveInHierarchy()) return;
    // Behaviours of one node are created and shown in component order, nodes in pre-order.
    // Copy the child pointers first: a behaviour may add or move children while it is created.
    Weak<Node> self(&subtree);
    const size_t count = subtree.components_.size();
    for (size_t i = 0; i < count && self; ++i) {
        auto* b = subtree.components_[i]->AsBehaviour();
        if (!b) continue;
        Weak<Behaviour> wb(b);
        Create(*b);
        if (wb && b->GetNode().ActiveInHierarchy()) Show(*b);
    }
    if (!self || !subtree.ActiveInHierarchy()) return;
    std::vector<Weak<Node>> kids;
    kids.reserve(subtree.children_.size());
    for (auto& c : subtree.children_) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (Node* n = k.get(); n && n->Parent() == &subtree) BringToLife(*n);
}

void SceneTree::GoLive(Scene& scene) {
    scene.live_ = true;
    // Everything is registered before anything comes alive, so an object's created-event finds
    // the camera or canvas of a root that comes alive after it.
    for (auto& r : scene.roots_) RegisterSubtree(*r);
    // Objects may move their node away (to the persistent root) or place copies while they come
    // alive; copies come alive as they are placed, so walk the roots as they were.
    std::vector<Weak<Node>> roots;
    for (auto& r : scene.roots_) roots.emplace_back(r.get());
    for (auto& w : roots)
        if (Node* root = w.get(); root && root->GetScene() && root->GetScene()->IsLive()) BringToLife(*root);
}

void SceneTree::OnComponentAdded(Component& c) {
    Node& n = c.GetNode();
    if (!n.GetScene() || !n.GetScene()->IsLive() || !n.ActiveInHierarchy()) return;
    Register(c);
    if (auto* b = c.AsBehaviour()) {
        Create(*b);
        Show(*b);
    }
}

void SceneTree::OnActiveChanged(Node& node, bool wasActiveInHierarchy) {
    const bool now = node.ActiveInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now) {
        RegisterSubtree(node);
        BringToLife(node);
        return;
    }
    node.Walk([this](Node& n) {
        for (auto& c : n.components_) {
            Unregister(*c);
            if (auto* b = c->AsBehaviour()) {
                Hide(*b);
                engine_.scheduler.StopAll(b);
            }
        }
    });
}

void SceneTree::OnMoved(Node& node, bool wasActiveInHierarchy, bool wasLive) {
    const bool nowLive = node.GetScene() && node.GetScene()->IsLive();
    if (!nowLive) {
        if (wasLive) UnregisterSubtree(node);
        return;
    }
    if (wasLive) {
        OnActiveChanged(node, wasActiveInHierarchy);
        return;
    }
    if (node.ActiveInHierarchy()) RegisterSubtree(node);
    BringToLife(node);
}

void SceneTree::OnBehaviourEnabledChanged(Behaviour& b) {
    Node& n = b.GetNode();
    if (!n.GetScene() || !n.GetScene()->IsLive() || !n.ActiveInHierarchy()) return;
    if (b.enabled_) {
        Create(b);
        Show(b);
    } else {
        Hide(b);
    }
}

// --- placing and destroying ---------------------------------------------------------------------

Node* SceneTree::Place(std::unique_ptr<Node> root, Node* parent, const glm::vec3* worldPosition,
                       const glm::quat* worldRotation) {
    if (!root) return nullptr;
    Node* raw = root.get();
    if (parent) {
        parent->AdoptChild(std::move(root));
    } else {
        Scene* target = TargetScene();
        if (!target) {
            LogWarnF("no scene to place \"{}\" in", raw->name);
            return nullptr;
        }
        target->AddRoot(std::move(root));
    }
    // The pose is set before the copy comes alive, so it sees where it stands.
    if (worldPosition) raw->SetPosition(*worldPosition);
    if (worldRotation) raw->SetRotation(*worldRotation);
    if (raw->GetScene() && raw->GetScene()->IsLive()) {
        if (raw->ActiveInHierarchy()) RegisterSubtree(*raw);
        BringToLife(*raw);
    }
    return raw;
}

void SceneTree::Destroy(Node* node) {
    if (!node || node->pendingDestroy_) return;
    node->Walk([](Node& n) { n.pendingDestroy_ = true; });
    destroyQueue_.emplace_back(node);
    ++version_;  // the ordered lists leave it out from now
}

void SceneTree::DestroyNow(std::unique_ptr<Node> node) {
    if (!node) return;
    // Hidden, then destroyed, children before parents' destroyed-events would see them gone.
    node->Walk([](Node& n) {
        n.pendingDestroy_ = true;
        for (auto& c : n.components_) {
            Unregister(*c);
            if (auto* b = c->AsBehaviour()) b->GetEngine().tree.Hide(*b);
        }
    });
    node->Walk([](Node& n) {
        for (auto& c : n.components_)
            if (auto* b = c->AsBehaviour(); b && b->created_) b->OnDestroyed();
    });
    node.reset();
}

void SceneTree::FlushDestroyed() {
    // Destroyed-events may destroy more; loop until the queue stays empty.
    while (!destroyQueue_.empty()) {
        std::vector<Weak<Node>> batch;
        batch.swap(destroyQueue_);
        for (auto& w : batch) {
            Node* n = w.get();
            if (!n) continue;
            // A node whose ancestor is also queued goes with it.
            bool ancestorQueued = false;
            for (Node* p = n->Parent(); p; p = p->Parent())
                if (std::any_of(batch.begin(), batch.end(), [p](auto& o) { return o.get() == p; })) {
                    ancestorQueued = true;
                    break;
                }
            if (ancestorQueued) continue;
            DestroyNow(n->DetachFromParent());
        }
    }
    auto dead = [](const Entry& e) { return !e.weak; };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), dead), unstarted_.end());
    Compact();
}

// --- the run lists ------------------------------------------------------------------------------

void SceneTree::RunStarts() {
    if (unstarted_.empty()) return;
    std::vector<Entry> batch;
    batch.swap(unstarted_);
    for (auto& e : batch) {
        Behaviour* b = e.weak.get();
        if (!b || b->started_) continue;
        if (!b->IsActiveAndEnabled() || b->GetNode().PendingDestroy()) {
            unstarted_.push_back(e);  // starts once it is shown
            continue;
        }
        b->started_ = true;
        b->OnSceneStart();
    }
}

namespace {

bool Ticks(const Behaviour* b, bool started) {
    return b && started && b->Enabled() && !b->GetNode().PendingDestroy() && b->GetNode().ActiveInHierarchy();
}

}  // namespace

void SceneTree::RunTicks() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = behaviours_[i].weak.get(); b && Ticks(b, b->started_)) b->OnFrame();
}

void SceneTree::RunLateTicks() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = behaviours_[i].weak.get(); b && Ticks(b, b->started_)) b->OnLateFrame();
}

void SceneTree::Pause(bool paused) {
    std::vector<Weak<Behaviour>> all;
    for (auto& e : behaviours_) all.push_back(e.weak);
    for (auto& w : all)
        if (Behaviour* b = w.get(); b && b->IsActiveAndEnabled()) b->OnPause(paused);
}

void SceneTree::Quit() {
    std::vector<Weak<Behaviour>> all;
    for (auto& e : behaviours_) all.push_back(e.weak);
    for (auto& w : all)
        if (Behaviour* b = w.get(); b && b->created_) b->OnQuit();
}

}  // namespace sn
