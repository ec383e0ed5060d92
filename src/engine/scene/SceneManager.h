#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace sn {

// A background scene load. Progress climbs to 0.9 while the scene is built; with activation held
// back it stays there until AllowActivation; it reads 1.0 once the scene is active.
class SceneLoad {
  public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool ActivationAllowed() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    int buildIndex_ = -1;
    float progress_ = 0.0f;
    double startedAt_ = 0.0;
    bool done_ = false;
    bool allowActivation_ = true;
    std::unique_ptr<Scene> scene_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    int SceneCount() const { return int(entries_.size()); }
    int BuildIndexOf(std::string_view name) const;

    Scene* Active() const { return active_.get(); }
    std::string ActiveName() const { return active_ ? active_->Name() : std::string(); }
    int ActiveBuildIndex() const { return active_ ? active_->BuildIndex() : -1; }
    // The root that survives scene loads.
    Scene& Persistent() { return *persistent_; }

    // Starts a background load; nullptr (with one log line) for an unknown scene.
    std::shared_ptr<SceneLoad> LoadAsync(int buildIndex);
    std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
    // Replaces the active scene at once (start-up, tests).
    bool LoadNow(int buildIndex);
    bool LoadNow(std::string_view name);

    // How long a background load takes to reach 0.9, in real seconds (a steady bar, not a jump).
    void SetLoadSeconds(double seconds) { loadSeconds_ = seconds; }

    // Advances pending loads; called by the engine at the end of each frame.
    void Update();
    void UnloadAll();

  private:
    struct Entry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    const Entry* FindEntry(int buildIndex) const;
    std::unique_ptr<Scene> Build(const Entry& entry);
    void Activate(std::unique_ptr<Scene> scene);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    double loadSeconds_ = 0.25;
};

}  // namespace sn
