/*
 * Builds and rearranges the node hierarchy and works out world transforms on demand. Ownership
 * moves as a unique_ptr: DetachFromParent gives it up, and AdoptChild or the scene's AddRoot takes
 * it. The setters store local values and mark the subtree dirty; WorldMatrix later rebuilds just
 * the dirty part of the chain up to the root. Reordering, moves, shown flags in a live scene and
 * new components are reported to the engine's tree, while layout changes go to the nearest canvas.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTree.h"

namespace sn {

Node::Node(Engine& engine, std::string nodeName) : name(std::move(nodeName)), engine_(&engine) {}

Node::~Node() {
    // Children first, then our own components, so a component may still look at its node.
    children_.clear();
    // The slots are raw pointers into components_, so they go null first: a component's destructor
    // that asks for a kept kind gets nullptr, not a dead object.
    std::fill(std::begin(slots_), std::end(slots_), nullptr);
    components_.clear();
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)].get();
}

// Takes the first child matching each part and never backtracks: with two children named "A",
// "A/B" looks only under the first. Hidden nodes are found too, and an empty path gives nullptr.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : current->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(current == this ? nullptr : current);
}

Node* Node::CreateChild(std::string childName) {
    auto child = std::make_unique<Node>(*engine_, std::move(childName));
    Node* raw = child.get();
    AdoptChild(std::move(child));
    return raw;
}

void Node::AdoptChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    child->SetSceneRecursive(scene_);
    child->MarkDirty();
    children_.push_back(std::move(child));
    engine_->tree.Reordered();
    MarkLayoutDirty();
}

// The search includes this node and stops at the first canvas, so an outer canvas is not marked.
// Without a canvas nothing happens.
void Node::MarkLayoutDirty() {
    for (Node* n = this; n; n = n->parent_)
        if (n->slots_[NodeSlots::canvas]) {
            n->layoutDirty_ = true;
            return;
        }
}

std::unique_ptr<Node> Node::DetachFromParent() {
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
        // Ownership is taken out before the erase, which would otherwise destroy this node. scene_
        // is left alone here, and SetParent relies on that when a child becomes a root.
        std::unique_ptr<Node> self = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
        engine_->tree.Reordered();
        return self;
    }
    if (scene_) return scene_->RemoveRoot(this);
    return nullptr;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
    // Both flags and the matrix depend on the old place, so they are read before detaching. The
    // matrix is a copy because WorldMatrix returns a reference to a cache that is rebuilt after
    // the move.
    const bool wasActive = ActiveInHierarchy();
    const bool wasLive = scene_ && scene_->IsLive();
    glm::mat4 world = WorldMatrix();
    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) return;  // a root of no scene: nothing owns it, so nothing to move
    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else {
        Scene* target = scene_ ? scene_ : engine_->tree.TargetScene();
        if (!target) return;
        target->AddRoot(std::move(self));
    }
    if (worldPositionStays) SetWorldMatrixKeepingWorld(world);
    // The decomposed values were written straight to the fields, so a cached matrix must be
    // dropped here.
    MarkDirty();
    engine_->tree.OnMoved(*this, wasActive, wasLive);
}

void Node::SetWorldMatrixKeepingWorld(const glm::mat4& world) {
    glm::mat4 local = parent_ ? glm::inverse(parent_->WorldMatrix()) * world : world;
    glm::vec3 scale, translation, skew;
    glm::vec4 perspective;
    glm::quat rotation;
    if (glm::decompose(local, scale, rotation, translation, skew, perspective)) {
        localPosition_ = translation - layoutOffset_;
        localRotation_ = glm::normalize(rotation);
        localScale_ = scale;
    }
}

int Node::SiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return int(i);
    } else if (scene_) {
        return scene_->RootIndex(this);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) {
        if (scene_) scene_->SetRootIndex(this, index);
        return;
    }
    auto& sib = parent_->children_;
    int from = SiblingIndex();
    // The index is the place in the finished order: moving A to 2 in A B C D erases it, then
    // inserts it into B C D, giving B C A D.
    int to = std::clamp(index, 0, int(sib.size()) - 1);
    if (from == to) return;
    auto self = std::move(sib[size_t(from)]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + to, std::move(self));
    engine_->tree.Reordered();
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// A node is not its own child, which is why SetParent tests that case separately.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    if (scene_ && scene_->IsLive()) engine_->tree.OnActiveChanged(*this, was);
}

// The early return holds because WorldMatrix cleans a node's ancestors along with it, so no clean
// node sits below a dirty one.
void Node::MarkDirty() {
    if (worldDirty_) return;  // a dirty node's subtree is dirty already
    worldDirty_ = true;
    for (auto& c : children_) c->MarkDirty();
}

void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    // Clearing the flag gets MarkDirty past its early return, so the children are visited even if
    // this node was already dirty.
    worldDirty_ = false;
    MarkDirty();
}
void Node::SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    worldDirty_ = false;
    MarkDirty();
}
void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}
glm::vec3 Node::LocalEulerAngles() const {
    // Angles are derived from the quaternion, so they may differ from those set: (0, 120, 0) reads
    // back as y near 60 with half turns on x and z.
    return glm::degrees(glm::eulerAngles(localRotation_));
}
void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    worldDirty_ = false;
    MarkDirty();
}
void Node::SetLayoutOffset(const glm::vec3& offset) {
    if (offset == layoutOffset_) return;
    layoutOffset_ = offset;
    worldDirty_ = false;
    MarkDirty();
}

const glm::mat4& Node::WorldMatrix() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation: at position 1 with scale 2, a
        // point at local x = 1 lands on 3.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_ + layoutOffset_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->WorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

glm::vec3 Node::Position() const {
    return glm::vec3(WorldMatrix()[3]);
}

glm::quat Node::Rotation() const {
    glm::quat q = localRotation_;
    for (const Node* n = parent_; n; n = n->parent_) q = n->localRotation_ * q;
    return q;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a turned
// node sits under an unevenly scaled parent.
glm::vec3 Node::LossyScale() const {
    glm::vec3 s = localScale_;
    for (const Node* n = parent_; n; n = n->parent_) s *= n->localScale_;
    return s;
}

void Node::SetPosition(const glm::vec3& world) {
    glm::vec3 local =
        parent_ ? glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
    // WorldMatrix adds the layout offset back, so it is taken off here to land on the requested
    // point.
    SetLocalPosition(local - layoutOffset_);
}

void Node::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world);
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    // Only the first of a kept kind takes the slot. It is filled before MarkLayoutDirty so that a
    // new canvas finds itself, and before OnAttached so that the component can already be looked
    // up.
    if (const int slot = raw->NodeSlot(); slot >= 0 && slot < NodeSlots::count && !slots_[slot]) {
        slots_[slot] = raw;
        if (slot == NodeSlots::rect || slot == NodeSlots::canvas) MarkLayoutDirty();
    }
    raw->OnAttached();
    engine_->tree.OnComponentAdded(*raw);
}

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

}  // namespace sn
