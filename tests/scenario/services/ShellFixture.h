/*
 * Gives tests the complete game, driven by frames and taps on a headless screen. The stores are
 * set up before each test, but nothing is loaded until the test calls Start, which leaves room to
 * change options or preferences first. Helpers then find elements in the active scene and tap
 * their centres.
 */
#pragma once
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/UiRect.h"
#include "home/UIManager.h"
#include "state/Clock.h"

namespace sn::test {

// The whole game from its loading screen, headless on a 1080x1920 screen, stores in memory.
struct ShellTest : ::testing::Test {
    Engine engine;
    // Holds a reference to the engine, so it must stay declared after it.
    HeadlessRunner run{engine, 1080, 1920};
    content::ContentOptions options;

    void SetUp() override {
        engine.SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>()),
                         std::make_unique<SaveStore>(std::make_unique<MemoryBackend>()));
        engine.app.assetsDir = test::SourcePath("assets");
    }
    void Start() {
        // Signed in today already: no sign-in panel over the home.
        engine.Prefs().SetString("signInTime", Clock::FormatUtcDate(Clock::System().Now()));
        content::Register(engine, options);
        ASSERT_TRUE(content::Start(engine, options));
    }
    std::string Active() { return engine.scenes.ActiveName(); }
    // Runs frames until the named scene is active, at most the given real seconds.
    bool RunUntil(const std::string& scene, double seconds = 10.0) {
        // Real time, so the limit also holds when the time scale is zero.
        const double end = engine.time.RealTime() + seconds;
        while (Active() != scene && engine.time.RealTime() < end) run.Frame();
        return Active() == scene;
    }
    Node* Find(const std::string& path) { return engine.scenes.Active()->Find(path); }
    glm::vec2 CentreOf(const std::string& path) {
        Node* n = Find(path);
        // A missing node fails the test but returns the zero point, so the rest can run without a
        // null access.
        EXPECT_NE(n, nullptr) << path;
        glm::vec2 lo{0.0f}, hi{0.0f};
        if (n) n->GetComponent<UiRect>()->ScreenRect(lo, hi);
        return (lo + hi) * 0.5f;
    }
    void TapElement(const std::string& path) { run.Tap(CentreOf(path)); }
    // The button is reached through the home's UIManager, so the home must be active.
    void TapPlay() {
        ASSERT_NE(UIManager::instance, nullptr);
        Node* play = UIManager::instance->gameBtn;
        ASSERT_NE(play, nullptr);
        glm::vec2 lo{0.0f}, hi{0.0f};
        ASSERT_TRUE(play->GetComponent<UiRect>()->ScreenRect(lo, hi));
        run.Tap((lo + hi) * 0.5f);
    }
};

}  // namespace sn::test
