#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace sn {

class Engine;
class Scene;
class Component;

// A scene node: name, colour tag, ordered children it owns, components it owns, a transform
// and a shown flag. Destruction is deferred to the end of the frame (Engine::Destroy).
// Changes that matter to the scene tree (components, shown flags, places) are reported to it.
class Node final : public Object {
  public:
    Node(Engine& engine, std::string name);
    ~Node() override;

    Engine& GetEngine() const { return *engine_; }
    Scene* GetScene() const { return scene_; }

    std::string name;
    std::string tag;

    // --- hierarchy
    Node* Parent() const { return parent_; }
    int ChildCount() const { return int(children_.size()); }
    Node* Child(int index) const;
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    // Child lookup by a path of names such as "GameObject/CoinText"; nullptr when absent.
    Node* Find(std::string_view path) const;
    Node* CreateChild(std::string childName);
    // Moves this node under newParent (nullptr: a root of its scene). With worldPositionStays
    // the world position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Node* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Node* ancestor) const;
    Node* Root();

    // --- shown flag
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool PendingDestroy() const { return pendingDestroy_; }

    // --- transform (local values are relative to the parent; world values to the scene)
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalScale(const glm::vec3& s);
    void SetLocalScale(float s) { SetLocalScale(glm::vec3(s)); }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    const glm::mat4& WorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    // Extra translation placed by the interface layout (anchors), added to the local position.
    const glm::vec3& LayoutOffset() const { return layoutOffset_; }
    void SetLayoutOffset(const glm::vec3& offset);
    // Something under the nearest canvas at or above this node changed what its layout gives (an
    // element's rectangle, a child added): that canvas lays out again on the next pass.
    void MarkLayoutDirty();
    // On a canvas's node: whether anything under it changed since TakeLayoutDirty was last called.
    bool TakeLayoutDirty() { return std::exchange(layoutDirty_, false); }

    // --- components
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // The kinds the layout, the interface events and the drawing look up every frame (a class
    // that declares kNodeSlot, and is final) are kept when attached: finding one is a load, not
    // a walk of casts over the node's components.
    template <class T>
    T* GetComponent() const {
        if constexpr (requires { T::kNodeSlot; }) {
            static_assert(std::is_final_v<T>, "a kept kind has no subclasses to look for");
            return static_cast<T*>(slots_[T::kNodeSlot]);
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeHidden)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const {
        if (!includeHidden && !ActiveInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeHidden);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Walks this node and its descendants in pre-order.
    template <class F>
    void Walk(F&& f) {
        f(*this);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(f);
    }

  private:
    friend class Scene;
    friend class SceneTree;

    void Attach(std::unique_ptr<Component> component);
    void MarkDirty();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<Node> DetachFromParent();
    void AdoptChild(std::unique_ptr<Node> child);
    void SetWorldMatrixKeepingWorld(const glm::mat4& world);

    Engine* engine_;
    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The first component of each kept kind (see GetComponent); components leave only with the node.
    Component* slots_[NodeSlots::count] = {};

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    glm::vec3 layoutOffset_{0.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;

    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool layoutDirty_ = true;
};

}  // namespace sn
