#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/scene/TypeRegistry.h"

namespace sn {

class Engine;
class Node;
class Scene;
class Component;
class Behaviour;

// A registry's components seen as the type they were registered under.
template <class T>
class ComponentList {
  public:
    class Iterator {
      public:
        explicit Iterator(std::vector<Component*>::const_iterator it) : it_(it) {}
        T* operator*() const { return static_cast<T*>(*it_); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return it_ != o.it_; }

      private:
        std::vector<Component*>::const_iterator it_;
    };
    explicit ComponentList(const std::vector<Component*>& items) : items_(&items) {}
    Iterator begin() const { return Iterator(items_->begin()); }
    Iterator end() const { return Iterator(items_->end()); }
    size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    T* operator[](size_t i) const { return static_cast<T*>((*items_)[i]); }

  private:
    const std::vector<Component*>* items_;
};

// The lifecycle of the live scenes' objects, and what a frame needs of them without walking the
// hierarchy: behaviours are created, shown, started, ticked, hidden and destroyed here (the run
// lists), destruction is deferred to one flush point, and every component on a shown node of a
// live scene stands in the registry of its type. Registries change only when something is
// attached, shown, hidden, moved between scenes or destroyed, so a frame pays for what it uses
// (the cameras, canvases, pick volumes, lights and renderers), not for the size of the scene.
class SceneTree {
  public:
    explicit SceneTree(Engine& engine);
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // --- placing and destroying
    // The scene new root nodes go to: the one being built, else the active one.
    Scene* TargetScene() const;
    // Puts a built subtree under parent (nullptr: a root of the target scene) at the given world
    // pose; in a live scene it comes alive (created, shown) before this returns.
    Node* Place(std::unique_ptr<Node> root, Node* parent, const glm::vec3* worldPosition,
                const glm::quat* worldRotation);
    // Deferred: the node and its subtree are destroyed at the next flush.
    void Destroy(Node* node);
    size_t PendingDestroyCount() const { return destroyQueue_.size(); }
    // Hidden, then destroyed, at once.
    void DestroyNow(std::unique_ptr<Node> node);
    // Destroys what was queued (and what its destroyed-events queue), then tidies the lists.
    void FlushDestroyed();

    // --- the run lists
    void RunStarts();
    void RunTicks();
    void RunLateTicks();
    void Pause(bool paused);
    void Quit();
    size_t BehaviourCount() const { return behaviours_.size(); }
    void Clear();

    // --- registries: the components registered under T (see Component::RegistryKey) on shown
    // nodes of the live scenes, queued destructions left out
    // In the order they came to be registered.
    template <class T, class F>
    void ForEach(F&& f) const;
    // In hierarchy order: the active scene before the persistent one, each in pre-order (what a
    // walk of the scenes would find first comes first). Sorted again only after the registries
    // or the hierarchy changed; valid until the next such change.
    template <class T>
    ComponentList<T> InHierarchyOrder() const;
    size_t RegisteredCount(const std::type_info& type) const;
    // Bumped by every change to a registry or to the order of the hierarchy.
    uint64_t Version() const { return version_; }

    // --- hooks for Node, Behaviour and SceneManager
    void SetBuilding(Scene* scene) { building_ = scene; }
    Scene* Building() const { return building_; }
    // A scene went live: its shown components join the registries, then its objects come alive.
    void GoLive(Scene& scene);
    void OnComponentAdded(Component& c);
    void OnActiveChanged(Node& node, bool wasActiveInHierarchy);
    // After a node moved to another parent or scene.
    void OnMoved(Node& node, bool wasActiveInHierarchy, bool wasLive);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void BringToLife(Node& subtree);
    // Called by a component as it dies.
    static void Unregister(Component& c);
    // A node changed its place among its siblings, its parent or its scene.
    void Reordered() { ++version_; }

  private:
    struct Entry {
        Behaviour* ptr;
        Weak<Behaviour> weak;
    };

    struct OrderCache {
        uint64_t version = ~uint64_t(0);
        std::vector<Component*> items;
    };

    const TypeRegistry* Find(const std::type_info& type) const;
    const std::vector<Component*>& Ordered(const std::type_info& type) const;
    void Register(Component& c);
    // Components of shown nodes in the subtree (node itself must be shown).
    void RegisterSubtree(Node& node);
    void UnregisterSubtree(Node& node);
    void Compact();
    void Create(Behaviour& b);
    void Show(Behaviour& b);
    void Hide(Behaviour& b);

    Engine& engine_;
    std::unordered_map<std::type_index, TypeRegistry> registries_;
    mutable std::unordered_map<std::type_index, OrderCache> ordered_;
    uint64_t version_ = 0;
    std::vector<Entry> behaviours_;
    std::vector<Entry> unstarted_;
    std::vector<Weak<Node>> destroyQueue_;
    Scene* building_ = nullptr;
};

}  // namespace sn

#include "engine/scene/SceneTree.inl"
