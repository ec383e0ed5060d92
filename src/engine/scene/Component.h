#pragma once
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/sched/Routine.h"

namespace sn {

class Node;
class Engine;
class Behaviour;
struct TypeRegistry;

// The node's slots for the kinds it keeps (see Node::GetComponent).
struct NodeSlots {
    static constexpr int rect = 0, canvas = 1, button = 2, count = 3;
};

// Something a node owns: a camera, a pick volume, an interface element, a behaviour.
class Component : public Object {
  public:
    Component() = default;
    // Leaves its registry, if it stands in one.
    ~Component() override;
    Node& GetNode() const { return *node_; }
    Node* NodePtr() const { return node_; }
    Engine& GetEngine() const;
    // Called once the component belongs to its node.
    virtual void OnAttached() {}
    // The registry the scene tree keeps it in: its own type, unless a family is found together
    // (every interface graphic, say, in one registry in drawing order).
    virtual std::type_index RegistryKey() const { return typeid(*this); }
    // The node's slot this kind is kept in (its class's kNodeSlot), or -1: see Node::GetComponent.
    virtual int NodeSlot() const { return -1; }
    // A behaviour, without a cast: the tree asks this of every component it shows, hides or destroys.
    virtual Behaviour* AsBehaviour() { return nullptr; }

  private:
    friend class Node;
    friend class SceneTree;
    Node* node_ = nullptr;
    TypeRegistry* registry_ = nullptr;
    size_t slot_ = 0;
};

// A component with the game's events. The engine calls, in this order for each object:
// OnCreated when it first comes to life in a live scene (shown or not: once the node is first shown),
// OnShown whenever it becomes shown and enabled, OnSceneStart once before its first frame tick,
// OnFrame every frame while shown and enabled, OnTapped on a press and release on the node's
// pick volume, OnPause/OnQuit for the application, OnHidden and OnDestroyed at the end.
class Behaviour : public Component {
  public:
    ~Behaviour() override;
    Behaviour* AsBehaviour() final { return this; }

    virtual void OnCreated() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void OnSceneStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnTapped() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    virtual void OnDestroyed() {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Shown in the hierarchy and enabled.
    bool IsActiveAndEnabled() const;

    // Delayed and repeating calls, addressed by name, on game time, owned by this behaviour.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                         std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Timed sequences: runs the routine to its first wait now; it is stopped when this behaviour dies
    // or its node is hidden.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // The persistent-instance pattern: moves this node's root to the root that survives scene loads.
    void KeepAcrossScenes();
    // The same for the one instance of a kind: the first becomes instance and is kept; a later copy
    // (from a scene that builds one again) destroys its node and answers false.
    template <class T>
    bool KeepAsTheOnly(T*& instance) {
        if (instance && instance != this) {
            DestroyOwnNode();
            return false;
        }
        instance = static_cast<T*>(this);
        KeepAcrossScenes();
        return true;
    }

  private:
    friend class SceneTree;
    void DestroyOwnNode();
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool shownCalled_ = false;
    bool registered_ = false;
};

}  // namespace sn
