/*
 * Passes a component's requests on to the engine reached through its node. Delayed calls and
 * routines go to the scheduler with the behaviour as their owner, while changes of state go to the
 * scene tree. Apart from destruction, these calls need a node to be attached already, because the
 * engine is found through it.
 */
#include "engine/scene/Component.h"

#include "engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"

namespace sn {

Engine& Component::GetEngine() const {
    return node_->GetEngine();
}

Component::~Component() {
    SceneTree::Unregister(*this);
}

// A behaviour that never joined a node has no engine to reach, hence the test. The null name
// cancels its calls whatever they are called, so the scheduler holds none for a dead owner.
Behaviour::~Behaviour() {
    if (NodePtr()) {
        auto& sched = GetEngine().scheduler;
        sched.Cancel(this, nullptr);
        sched.StopAll(this);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    GetEngine().tree.OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && GetNode().ActiveInHierarchy();
}

void Behaviour::Invoke(const std::string& name, float delaySeconds, std::function<void()> fn) {
    // The -1.0 sits where InvokeRepeating passes its rate, and marks a single call.
    GetEngine().scheduler.Invoke(this, name, delaySeconds, -1.0, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                                std::function<void()> fn) {
    GetEngine().scheduler.Invoke(this, name, delaySeconds, rateSeconds, std::move(fn));
}

void Behaviour::CancelInvoke(const std::string& name) {
    GetEngine().scheduler.Cancel(this, &name);
}
void Behaviour::CancelInvoke() {
    GetEngine().scheduler.Cancel(this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& name) const {
    return GetEngine().scheduler.IsPending(this, name);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return GetEngine().scheduler.Start(this, std::move(routine));
}
void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (handle) GetEngine().scheduler.Stop(handle.id);
}
void Behaviour::StopAllRoutines() {
    GetEngine().scheduler.StopAll(this);
}

void Behaviour::DestroyOwnNode() {
    GetEngine().Destroy(&GetNode());
}

void Behaviour::KeepAcrossScenes() {
    Node* root = GetNode().Root();
    Scene& persistent = GetEngine().scenes.Persistent();
    if (root->GetScene() == &persistent) return;
    if (Scene* from = root->GetScene()) {
        // Both are read before RemoveRoot, because OnMoved is told the state from before the move.
        const bool wasActive = root->ActiveInHierarchy(), wasLive = from->IsLive();
        auto owned = from->RemoveRoot(root);
        if (!owned) return;
        persistent.AddRoot(std::move(owned));
        GetEngine().tree.OnMoved(*root, wasActive, wasLive);
    }
}

}  // namespace sn
