#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/sched/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace sn {

class Behaviour;
class Camera;
class PreferenceStore;
class SaveStore;
class AudioMixer;
class AudioLibrary;
class AdNetwork;

// The sound side of an engine: one mixer the platform's audio device pulls from, and the clips
// by resource name ("Sound/click", "Music/bgm") under the assets folder.
struct EngineAudio {
    // With no mixer given the engine makes its own (headless runs, tests).
    EngineAudio(const std::string& assetsDir, AudioMixer* deviceMixer);
    ~EngineAudio();
    std::unique_ptr<AudioMixer> ownMixer;
    AudioMixer* mixer;
    std::unique_ptr<AudioLibrary> library;
};

// Pixels along each edge of the screen that the device covers or cuts away (a notch, rounded
// corners, a home indicator): controls belong inside them. Zero where the platform knows of none.
struct ScreenInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct Screen {
    int width = 540;
    int height = 960;
    float dpiScale = 1.0f;
    ScreenInsets safeInsets;
};

// Flags the game sets for the platform and the platform sets for the game.
struct Application {
    bool quitOnBack = false;     // the device's back button closes the application
    bool quitRequested = false;  // set by Quit(); the platform loop ends
    bool paused = false;
    bool networkReachable = true;  // reported by the platform
    std::string dataDir;           // where the stores live (empty: the platform default)
    std::string assetsDir;         // the game's data and artwork (levels, catalogue, phrases, textures)
};

// One engine: clocks, input, scenes and everything that runs in a frame. No globals: objects find
// it through their node.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Input input;
    Random random;
    Screen screen;
    Application app;
    Templates templates;
    Scheduler scheduler{time};
    TweenManager tweens{time};
    SceneManager scenes{*this};
    EventSystem events{*this};

    // One frame of realSeconds (clamped after a stall).
    void Frame(double realSeconds);
    // Runs fn on the main loop at the start of the next frame, after the clocks and input and
    // before anything else of the frame, in the order posted. Safe from any thread: this is how
    // work from other threads (an SDK's notifications) reaches game state. What a posted function
    // posts runs a frame later; what is still queued at Shutdown is dropped.
    void Post(std::function<void()> fn);
    void Pause(bool paused);
    void Quit();
    // Unloads every scene (telling each object it is hidden and destroyed).
    void Shutdown();

    // The scene new root nodes go to: the one being built, else the active one.
    Scene* TargetScene() const;

    // Copies a template into the scene. Without a parent the copy is a root of the target scene;
    // with one it is its child. The copy comes alive (created, shown) before these return.
    Node* Instantiate(const Template& t, Node* parent = nullptr);
    Node* Instantiate(const Template& t, const glm::vec3& worldPosition, const glm::quat& worldRotation,
                      Node* parent = nullptr);
    Node* Instantiate(const std::string& templateName, Node* parent = nullptr);

    // Deferred: the node and its subtree are destroyed at the end of the frame.
    void Destroy(Node* node);
    size_t PendingDestroyCount() const { return destroyQueue_.size(); }

    // The camera tagged "MainCamera", else the first camera found; nullptr when none.
    Camera* MainCamera() const;
    // Every component of type T on shown nodes of the active and persistent scenes.
    template <class T>
    std::vector<T*> FindAll(bool includeHidden = false) const;

    size_t BehaviourCount() const { return behaviours_.size(); }

    // The player's two stores, opened in the data directory on first use. Tests put stores of
    // their own (in memory) in place first. Both are tidied on pause and quit.
    PreferenceStore& Prefs();
    SaveStore& Saves();
    void SetStores(std::unique_ptr<PreferenceStore> prefs, std::unique_ptr<SaveStore> saves);
    // Created on first use, with clips under app.assetsDir.
    EngineAudio& Audio();
    // The mixer the platform's audio device plays; set before the first Audio() call. It must
    // outlive the engine.
    void UseMixer(AudioMixer* mixer) { deviceMixer_ = mixer; }
    // The ad network: the simulated one with its default knobs unless one was put in place first.
    AdNetwork& Ads();
    void SetAdNetwork(std::unique_ptr<AdNetwork> network);

    // --- lifecycle plumbing used by Node and Behaviour
    void OnComponentAdded(Component& c);
    void OnActiveChanged(Node& node, bool wasActiveInHierarchy);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void BringToLife(Node& subtree);

  private:
    friend class SceneManager;
    void RunPosted();
    void RunStarts();
    void RunTicks();
    void RunLateTicks();
    void ProcessTaps();
    void FlushDestroyed();
    void Create(Behaviour& b);
    void Show(Behaviour& b);
    void Hide(Behaviour& b);
    void DestroyNow(std::unique_ptr<Node> node);
    Node* Place(std::unique_ptr<Node> root, Node* parent, const glm::vec3* worldPosition,
                const glm::quat* worldRotation);

    struct Entry {
        Behaviour* ptr;
        Weak<Behaviour> weak;
    };
    std::vector<Entry> behaviours_;
    std::vector<Entry> unstarted_;
    std::vector<Weak<Node>> destroyQueue_;
    Scene* building_ = nullptr;
    Weak<Node> pressedPick_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<SaveStore> saves_;
    std::unique_ptr<EngineAudio> audio_;
    AudioMixer* deviceMixer_ = nullptr;
    std::unique_ptr<AdNetwork> ads_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace sn

#include "engine/Engine.inl"
