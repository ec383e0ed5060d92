#include "engine/Engine.h"

#include <algorithm>

#include "engine/adsdk/AdSimulator.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Picking.h"
#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Canvas.h"

namespace sn {

Engine::Engine() = default;

Engine::~Engine() {
    Shutdown();
    // Its delivery thread posts to this engine: it stops before anything else goes.
    ads_.reset();
    if (prefs_) prefs_->Checkpoint();
    if (saves_) saves_->Checkpoint();
}

EngineAudio::EngineAudio(const std::string& assetsDir, AudioMixer* deviceMixer)
    : ownMixer(deviceMixer ? nullptr : std::make_unique<AudioMixer>()),
      mixer(deviceMixer ? deviceMixer : ownMixer.get()),
      library(std::make_unique<AudioLibrary>(assetsDir, mixer->SampleRate())) {}
EngineAudio::~EngineAudio() = default;

EngineAudio& Engine::Audio() {
    if (!audio_) audio_ = std::make_unique<EngineAudio>(app.assetsDir, deviceMixer_);
    return *audio_;
}

PreferenceStore& Engine::Prefs() {
    if (!prefs_) prefs_ = std::make_unique<PreferenceStore>();
    return *prefs_;
}

SaveStore& Engine::Saves() {
    if (!saves_) saves_ = std::make_unique<SaveStore>();
    return *saves_;
}

void Engine::SetStores(std::unique_ptr<PreferenceStore> prefs, std::unique_ptr<SaveStore> saves) {
    prefs_ = std::move(prefs);
    saves_ = std::move(saves);
}

void Engine::Shutdown() {
    {
        std::lock_guard lock(postedMutex_);
        posted_.clear();
    }
    scenes.UnloadAll();
    FlushDestroyed();
    tweens.Clear();
    scheduler.Clear();
    behaviours_.clear();
    unstarted_.clear();
}

Scene* Engine::TargetScene() const {
    return building_ ? building_ : scenes.Active();
}

// --- lifecycle ----------------------------------------------------------------------------------

void Engine::Create(Behaviour& b) {
    if (b.created_) return;
    b.created_ = true;
    if (!b.registered_) {
        b.registered_ = true;
        behaviours_.push_back({&b, Weak<Behaviour>(&b)});
        unstarted_.push_back({&b, Weak<Behaviour>(&b)});
    }
    b.OnCreated();
}

void Engine::Show(Behaviour& b) {
    if (b.shownCalled_ || !b.enabled_ || b.GetNode().PendingDestroy()) return;
    b.shownCalled_ = true;
    b.OnShown();
}

void Engine::Hide(Behaviour& b) {
    if (!b.shownCalled_) return;
    b.shownCalled_ = false;
    b.OnHidden();
}

void Engine::BringToLife(Node& subtree) {
    if (!subtree.ActiveInHierarchy()) return;
    // Behaviours of one node are created and shown in component order, nodes in pre-order.
    // Copy the child pointers first: a behaviour may add or move children while it is created.
    Weak<Node> self(&subtree);
    const size_t count = subtree.components_.size();
    for (size_t i = 0; i < count && self; ++i) {
        auto* b = dynamic_cast<Behaviour*>(subtree.components_[i].get());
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

void Engine::OnComponentAdded(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    Node& n = c.GetNode();
    if (n.GetScene() && n.GetScene()->IsLive() && n.ActiveInHierarchy()) {
        Create(*b);
        Show(*b);
    }
}

void Engine::OnActiveChanged(Node& node, bool wasActiveInHierarchy) {
    const bool now = node.ActiveInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now) {
        BringToLife(node);
        return;
    }
    node.Walk([this](Node& n) {
        for (auto& c : n.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                Hide(*b);
                scheduler.StopAll(b);
            }
    });
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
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

Node* Engine::Place(std::unique_ptr<Node> root, Node* parent, const glm::vec3* worldPosition,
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
    if (raw->GetScene() && raw->GetScene()->IsLive()) BringToLife(*raw);
    return raw;
}

Node* Engine::Instantiate(const Template& t, Node* parent) {
    if (!t.build) return nullptr;
    return Place(t.build(*this), parent, nullptr, nullptr);
}

Node* Engine::Instantiate(const Template& t, const glm::vec3& worldPosition, const glm::quat& worldRotation,
                          Node* parent) {
    if (!t.build) return nullptr;
    return Place(t.build(*this), parent, &worldPosition, &worldRotation);
}

Node* Engine::Instantiate(const std::string& templateName, Node* parent) {
    const Template* t = templates.Find(templateName);
    return t ? Instantiate(*t, parent) : nullptr;
}

void Engine::Destroy(Node* node) {
    if (!node || node->pendingDestroy_) return;
    node->Walk([](Node& n) { n.pendingDestroy_ = true; });
    destroyQueue_.emplace_back(node);
}

void Engine::DestroyNow(std::unique_ptr<Node> node) {
    if (!node) return;
    // Hidden, then destroyed, children before parents' destroyed-events would see them gone.
    node->Walk([this](Node& n) {
        n.pendingDestroy_ = true;
        for (auto& c : n.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Hide(*b);
    });
    node->Walk([](Node& n) {
        for (auto& c : n.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->created_) b->OnDestroyed();
    });
    node.reset();
}

void Engine::FlushDestroyed() {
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
}

// --- the frame ----------------------------------------------------------------------------------

void Engine::RunStarts() {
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

void Engine::RunTicks() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].weak.get();
        if (!b || !b->started_ || !b->enabled_ || b->GetNode().PendingDestroy() ||
            !b->GetNode().ActiveInHierarchy())
            continue;
        b->OnFrame();
    }
}

void Engine::RunLateTicks() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].weak.get();
        if (!b || !b->started_ || !b->enabled_ || b->GetNode().PendingDestroy() ||
            !b->GetNode().ActiveInHierarchy())
            continue;
        b->OnLateFrame();
    }
}

void Engine::ProcessTaps() {
    if (!input.Pressed() && !input.Released()) return;
    Camera* cam = MainCamera();
    if (!cam) return;
    auto pickAt = [&](glm::vec2 p) -> Node* {
        RayHit hit;
        if (Raycast(*this, cam->ScreenPointToRay(p), 1e9f, hit)) return hit.node;
        return nullptr;
    };
    if (input.Pressed()) pressedPick_ = pickAt(input.PressPosition());
    if (input.Released()) {
        Node* down = pressedPick_.get();
        pressedPick_.reset();
        if (!down || down->PendingDestroy() || pickAt(input.Position()) != down) return;
        std::vector<Weak<Behaviour>> targets;
        for (auto& c : down->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
        for (auto& w : targets)
            if (Behaviour* b = w.get(); b && b->IsActiveAndEnabled()) b->OnTapped();
    }
}

AdNetwork& Engine::Ads() {
    if (!ads_) ads_ = std::make_unique<AdSimulator>(*this, AdKnobs{});
    return *ads_;
}

void Engine::SetAdNetwork(std::unique_ptr<AdNetwork> network) {
    ads_ = std::move(network);
}

void Engine::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postedMutex_);
        batch.swap(posted_);
    }
    // Run outside the lock: a posted function may post again, or take a while.
    for (auto& fn : batch) fn();
}

void Engine::Frame(double realSeconds) {
    time.Advance(realSeconds);
    input.BeginFrame();
    RunPosted();
    for (Canvas* c : FindAll<Canvas>()) c->Layout();
    RunStarts();
    events.Update();
    // A modal layer (a full-screen ad) has had the pointer; nothing under it sees it this frame.
    if (input.Modal()) input.Consume();
    ProcessTaps();
    RunTicks();
    scheduler.Update();
    tweens.Update();
    RunLateTicks();
    FlushDestroyed();
    scenes.Update();
    FlushDestroyed();
    for (Canvas* c : FindAll<Canvas>()) c->Layout();
}

void Engine::Pause(bool paused) {
    if (app.paused == paused) return;
    app.paused = paused;
    std::vector<Weak<Behaviour>> all;
    for (auto& e : behaviours_) all.push_back(e.weak);
    for (auto& w : all)
        if (Behaviour* b = w.get(); b && b->IsActiveAndEnabled()) b->OnPause(paused);
    // Going to the background is the moment to tidy the files, off the frame.
    if (paused) {
        if (prefs_) prefs_->Checkpoint();
        if (saves_) saves_->Checkpoint();
    }
}

void Engine::Quit() {
    std::vector<Weak<Behaviour>> all;
    for (auto& e : behaviours_) all.push_back(e.weak);
    for (auto& w : all)
        if (Behaviour* b = w.get(); b && b->created_) b->OnQuit();
    app.quitRequested = true;
    if (prefs_) prefs_->Checkpoint();
    if (saves_) saves_->Checkpoint();
}

Camera* Engine::MainCamera() const {
    auto cams = FindAll<Camera>();
    for (Camera* c : cams)
        if (c->GetNode().tag == "MainCamera" && c->enabled) return c;
    for (Camera* c : cams)
        if (c->enabled) return c;
    return nullptr;
}

}  // namespace sn
