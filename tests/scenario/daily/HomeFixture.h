#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "ads/AdsManager.h"
#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/adsdk/AdSimulator.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "state/Clock.h"

namespace sn::test {

// The game's real home scene, headless on a 1080x1920 screen, on in-memory stores that outlive a
// restart, with the universal time `now` under the test's control.
struct HomeTest : ::testing::Test {
    std::shared_ptr<MemoryBackend::Rows> prefRows = std::make_shared<MemoryBackend::Rows>();
    std::shared_ptr<MemoryBackend::Rows> saveRows = std::make_shared<MemoryBackend::Rows>();
    std::int64_t now = Clock::FromCivil(2026, 12, 24, 23, 59, 0);
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessRunner> run;
    // How the simulated network's viewer treats the next rewarded ad ("watch=end", "watch=skip").
    std::string adKnobs = "watch=end";

    void TearDown() override {
        if (engine) engine->Shutdown();
    }
    // Starts the app (again, after a kill) straight on the home scene and runs its first frames.
    void Open() {
        if (engine) engine->Shutdown();
        run.reset();
        engine.reset();
        engine = std::make_unique<Engine>();
        run = std::make_unique<HeadlessRunner>(*engine, 1080, 1920);
        engine->SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>(prefRows)),
                          std::make_unique<SaveStore>(std::make_unique<MemoryBackend>(saveRows)));
        engine->app.assetsDir = test::BuildPath("assets");
        AdKnobs knobs;
        knobs.thread = AdKnobs::Thread::Main;
        knobs.latency = 0.2;
        knobs.countdown = 2.0;  // longer than the skipping viewer waits
        std::string error;
        EXPECT_TRUE(ParseAdKnobs(adKnobs, knobs, error)) << error;
        engine->SetAdNetwork(std::make_unique<AdSimulator>(*engine, knobs));
        content::ContentOptions options;
        options.clock = Clock::Manual(&now);
        content::Register(*engine, options);
        ASSERT_TRUE(engine->scenes.LoadNow("Build"));
        run->Frame();
    }
    // As on a fresh install: the app closed and its stores emptied.
    void Wipe() {
        if (engine) engine->Shutdown();
        run.reset();
        engine.reset();
        prefRows->clear();
        saveRows->clear();
    }
    PreferenceStore& prefs() { return engine->Prefs(); }
    Node* Find(const std::string& path) { return engine->scenes.Active()->Find("Canvas/" + path); }
    bool Shown(const std::string& path) {
        Node* n = Find(path);
        return n && n->ActiveInHierarchy() && n->LocalScale().x > 0.99f;
    }
    std::string Label(const std::string& path) {
        Node* n = Find(path);
        Text* t = n ? n->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void Tap(const std::string& path) {
        Node* n = Find(path);
        ASSERT_NE(n, nullptr) << path;
        glm::vec2 lo{0.0f}, hi{0.0f};
        ASSERT_TRUE(n->GetComponent<UiRect>()->ScreenRect(lo, hi)) << path;
        run->Tap((lo + hi) * 0.5f);
    }
    void Seconds(double s) { run->Seconds(s); }
    // Runs frames until a rewarded ad is ready, at most 3 s.
    bool AdReady() {
        for (int i = 0; i < 180 && !(AdsManager::instance && AdsManager::instance->IsLoaded()); ++i)
            run->Frame();
        return AdsManager::instance && AdsManager::instance->IsLoaded();
    }
    // The sign-in of the day already claimed, so the home opens on its overview.
    void SignedInToday() { prefs().SetString("signInTime", Clock::FormatUtcDate(now)); }
    int Coins() { return prefs().GetInt("Coin", 0); }
};

}  // namespace sn::test
