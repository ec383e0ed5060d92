/*
 * Builds registered scenes by number or name and swaps them in as the active one, beside a
 * persistent scene that stays through each swap. Background loads wait in a queue, and Update
 * works on the front one: it is built once, paced by real time up to 0.9, then activated if
 * allowed. An immediate load goes straight from build to activation and leaves the queue alone.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace sn {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    persistent_ = std::make_unique<Scene>(engine, "Persistent", -1);
    // Activate never passes this scene to GoLive, so it is marked live here for nodes placed in it
    // to come alive.
    persistent_->live_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const {
    // When a number is registered twice, the first entry wins.
    for (auto& e : entries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return e.buildIndex;
    return -1;
}

std::unique_ptr<Scene> SceneManager::Build(const Entry& entry) {
    auto scene = std::make_unique<Scene>(engine_, entry.name, entry.buildIndex);
    SceneTree& tree = engine_.tree;
    Scene* previous = tree.Building();
    // While the builder runs, nodes placed without a parent go into this scene, not the active
    // one. The earlier target is put back afterwards, so builds can nest.
    tree.SetBuilding(scene.get());
    if (entry.builder) entry.builder(*scene);
    tree.SetBuilding(previous);
    return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    // The old scene's objects are hidden and destroyed before the new ones are created.
    if (active_) {
        std::unique_ptr<Scene> old = std::move(active_);
        while (!old->roots_.empty()) {
            std::unique_ptr<Node> root = std::move(old->roots_.back());
            // The root leaves the list before its hidden and destroyed events run, so they never
            // meet an empty slot among the roots.
            old->roots_.pop_back();
            engine_.tree.DestroyNow(std::move(root));
        }
    }
    active_ = std::move(scene);
    engine_.time.MarkSceneLoaded();
    // The scene must already be active here, since created-events may place nodes without a
    // parent.
    engine_.tree.GoLive(*active_);
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(int buildIndex) {
    const Entry* e = FindEntry(buildIndex);
    if (!e) {
        LogWarnF("no scene with build number {}", buildIndex);
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = e->name;
    load->buildIndex_ = buildIndex;
    load->startedAt_ = engine_.time.RealTime();
    loads_.push_back(load);
    return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogWarnF("no scene named \"{}\"", name);
        return nullptr;
    }
    return LoadAsync(index);
}

bool SceneManager::LoadNow(int buildIndex) {
    const Entry* e = FindEntry(buildIndex);
    if (!e) {
        LogWarnF("no scene with build number {}", buildIndex);
        return false;
    }
    Activate(Build(*e));
    engine_.tree.FlushDestroyed();
    return true;
}

bool SceneManager::LoadNow(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogWarnF("no scene named \"{}\"", name);
        return false;
    }
    return LoadNow(index);
}

void SceneManager::Update() {
    // Loads run one at a time, in the order they were asked for.
    if (loads_.empty()) return;
    auto load = loads_.front();
    if (!load->scene_) {
        const Entry* e = FindEntry(load->buildIndex_);
        if (e) load->scene_ = Build(*e);
    }
    double elapsed = engine_.time.RealTime() - load->startedAt_;
    // With 0.25 seconds set, 0.125 elapsed gives 0.45. Time counts from the request, so a load
    // that queued for long can read 0.9 on its first turn.
    float built = loadSeconds_ <= 0.0 ? 0.9f : float(std::min(0.9, 0.9 * elapsed / loadSeconds_));
    load->progress_ = std::max(load->progress_, built);
    // A load held back here stays at the front and keeps later ones waiting.
    if (load->progress_ >= 0.9f && load->allowActivation_ && load->scene_) {
        Activate(std::move(load->scene_));
        load->progress_ = 1.0f;
        load->done_ = true;
        // Loads requested during activation join the back, so the front is still this one.
        loads_.erase(loads_.begin());
    }
}

void SceneManager::UnloadAll() {
    loads_.clear();
    if (active_) {
        while (!active_->roots_.empty()) {
            std::unique_ptr<Node> root = std::move(active_->roots_.back());
            active_->roots_.pop_back();
            engine_.tree.DestroyNow(std::move(root));
        }
        active_.reset();
    }
    // The persistent scene is emptied but kept, because Persistent dereferences it.
    while (!persistent_->roots_.empty()) {
        std::unique_ptr<Node> root = std::move(persistent_->roots_.back());
        persistent_->roots_.pop_back();
        engine_.tree.DestroyNow(std::move(root));
    }
}

}  // namespace sn
