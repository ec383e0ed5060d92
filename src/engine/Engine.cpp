#include "engine/Engine.h"

#include <algorithm>

#include "engine/adsdk/AdSimulator.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/pubsdk/LoggingPublisherServices.h"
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
    tree.FlushDestroyed();
    tweens.Clear();
    scheduler.Clear();
    tree.Clear();
}

Node* Engine::Instantiate(const Template& t, Node* parent) {
    if (!t.build) return nullptr;
    return tree.Place(t.build(*this), parent, nullptr, nullptr);
}

Node* Engine::Instantiate(const Template& t, const glm::vec3& worldPosition, const glm::quat& worldRotation,
                          Node* parent) {
    if (!t.build) return nullptr;
    return tree.Place(t.build(*this), parent, &worldPosition, &worldRotation);
}

Node* Engine::Instantiate(const std::string& templateName, Node* parent) {
    const Template* t = templates.Find(templateName);
    return t ? Instantiate(*t, parent) : nullptr;
}

// --- the frame ----------------------------------------------------------------------------------

PointerPick Engine::PickAt(glm::vec2 screenPoint) const {
    PointerPick pick;
    Camera* cam = MainCamera();
    if (!cam) return pick;
    pick.made = true;
    pick.ray = cam->ScreenPointToRay(screenPoint);
    RayHit hit;
    if (Raycast(*this, pick.ray, 1e9f, hit)) {
        pick.node = hit.node;
        pick.distance = hit.distance;
        pick.point = hit.point;
    }
    return pick;
}

void Engine::ProcessTaps() {
    releasePick_ = PointerPick();
    if (input.Pressed()) pressedPick_ = PickAt(input.PressPosition()).node;
    if (!input.Released()) return;
    releasePick_ = PickAt(input.Position());
    Node* down = pressedPick_.get();
    pressedPick_.reset();
    if (!down || down->PendingDestroy() || releasePick_.node.get() != down) return;
    std::vector<Weak<Behaviour>> targets;
    for (auto& c : down->Components())
        if (auto* b = c->AsBehaviour()) targets.emplace_back(b);
    for (auto& w : targets)
        if (Behaviour* b = w.get(); b && b->IsActiveAndEnabled()) b->OnTapped();
}

void Engine::LayoutCanvases() {
    // Copied first: laying out an overlay canvas may lift it to a root, which reorders the tree.
    // Destruction waits for the flush, so the pointers stay good.
    layoutOrder_.clear();
    for (Canvas* c : tree.InHierarchyOrder<Canvas>()) layoutOrder_.push_back(c);
    for (Canvas* c : layoutOrder_) c->Layout();
}

AdNetwork& Engine::Ads() {
    if (!ads_) ads_ = std::make_unique<AdSimulator>(*this, AdKnobs{});
    return *ads_;
}

void Engine::SetAdNetwork(std::unique_ptr<AdNetwork> network) {
    ads_ = std::move(network);
}

PublisherServices& Engine::Publisher() {
    if (!publisher_) publisher_ = std::make_unique<LoggingPublisherServices>();
    return *publisher_;
}

void Engine::SetPublisher(std::unique_ptr<PublisherServices> publisher) {
    publisher_ = std::move(publisher);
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
    // A scene that comes in is switched to here, before its starts and its first drawing, so
    // it is never drawn with the values it was built with.
    scenes.Update();
    tree.FlushDestroyed();
    LayoutCanvases();
    tree.RunStarts();
    events.Update();
    // A modal layer (a full-screen ad) has had the pointer; nothing under it sees it this frame.
    if (input.Modal()) input.Consume();
    ProcessTaps();
    tree.RunTicks();
    scheduler.Update();
    tweens.Update();
    tree.RunLateTicks();
    tree.FlushDestroyed();
    LayoutCanvases();
}

void Engine::Pause(bool paused) {
    if (app.paused == paused) return;
    app.paused = paused;
    tree.Pause(paused);
    // Going to the background is the moment to tidy the files, off the frame.
    if (paused) {
        if (prefs_) prefs_->Checkpoint();
        if (saves_) saves_->Checkpoint();
    }
}

void Engine::Quit() {
    tree.Quit();
    app.quitRequested = true;
    if (prefs_) prefs_->Checkpoint();
    if (saves_) saves_->Checkpoint();
}

Camera* Engine::MainCamera() const {
    auto cams = tree.InHierarchyOrder<Camera>();
    for (Camera* c : cams)
        if (c->GetNode().tag == "MainCamera" && c->enabled) return c;
    for (Camera* c : cams)
        if (c->enabled) return c;
    return nullptr;
}

}  // namespace sn
