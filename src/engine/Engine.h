#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Picking.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Templates.h"
#include "engine/sched/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace sn {

class Behaviour;
class Camera;
class Canvas;
class PreferenceStore;
class SaveStore;
class AudioMixer;
class AudioLibrary;
class AdNetwork;
class PublisherServices;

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
    // Pixels above the bottom inset that a shown banner ad covers: the safe area ends above it, so
    // no control lies under the banner.
    float bannerHeight = 0.0f;
};

// Flags the game sets for the platform and the platform sets for the game.
struct Application {
    bool quitOnBack = false;     // the device's back button closes the application
    bool quitRequested = false;  // set by Quit(); the platform loop ends
    bool paused = false;
    bool networkReachable = true;  // reported by the platform
    std::string assetsDir;         // the game's data and artwork (levels, catalogue, phrases, textures)
    // Set by the headless platform: background work is waited for as it is handed over (Worker), so a
    // run on the virtual clock repeats exactly.
    bool waitForWorkers = false;
    // Set by a platform that can vibrate (a phone's browser); empty elsewhere.
    std::function<void(int milliseconds)> vibrate;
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
    SceneTree tree{*this};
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
    Scene* TargetScene() const { return tree.TargetScene(); }

    // Copies a template into the scene. Without a parent the copy is a root of the target scene;
    // with one it is its child. The copy comes alive (created, shown) before these return.
    Node* Instantiate(const Template& t, Node* parent = nullptr);
    Node* Instantiate(const Template& t, const glm::vec3& worldPosition, const glm::quat& worldRotation,
                      Node* parent = nullptr);
    Node* Instantiate(const std::string& templateName, Node* parent = nullptr);

    // Deferred: the node and its subtree are destroyed at the end of the frame.
    void Destroy(Node* node) { tree.Destroy(node); }
    size_t PendingDestroyCount() const { return tree.PendingDestroyCount(); }

    // The camera tagged "MainCamera", else the first camera found; nullptr when none.
    Camera* MainCamera() const;
    // Every component of type T on the nodes of the active and persistent scenes (shown ones
    // unless includeHidden), found by walking them: for rare searches, not for every frame
    // (the tree's registries serve those).
    template <class T>
    std::vector<T*> FindAll(bool includeHidden = false) const;

    // The pick of this frame's release (made once, before the frame's ticks): what the engine
    // taps, and what the game reads instead of casting again. Empty on a frame without a release.
    const PointerPick& ReleasePick() const { return releasePick_; }

    size_t BehaviourCount() const { return tree.BehaviourCount(); }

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
    // The publisher services SDK: a logging stand-in unless one was put in place first.
    PublisherServices& Publisher();
    void SetPublisher(std::unique_ptr<PublisherServices> publisher);

  private:
    void RunPosted();
    void ProcessTaps();
    void LayoutCanvases();
    PointerPick PickAt(glm::vec2 screenPoint) const;

    Weak<Node> pressedPick_;
    PointerPick releasePick_;
    std::vector<Canvas*> layoutOrder_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<SaveStore> saves_;
    std::unique_ptr<EngineAudio> audio_;
    AudioMixer* deviceMixer_ = nullptr;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<PublisherServices> publisher_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace sn

#include "engine/Engine.inl"
