#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "home/Build.h"
#include "home/DragMap.h"
#include "home/UIManager.h"
#include "services/DataManager.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"

namespace sn::test {

// The real home scene, headless on a 1080x1920 screen, with the player's stores in memory.
struct HomeScene : ::testing::Test {
    std::shared_ptr<MemoryBackend::Rows> prefRows = std::make_shared<MemoryBackend::Rows>();
    std::shared_ptr<MemoryBackend::Rows> saveRows = std::make_shared<MemoryBackend::Rows>();
    Engine engine;
    HeadlessRunner run{engine, 1080, 1920};
    std::vector<std::string> warnings;

    void SetUp() override {
        SetLogSink([this](LogLevel level, std::string_view m) {
            if (level != LogLevel::Info) warnings.emplace_back(m);
        });
        engine.SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>(prefRows)),
                         std::make_unique<SaveStore>(std::make_unique<MemoryBackend>(saveRows)));
        engine.app.assetsDir = test::SourcePath("assets");
        engine.random.Seed(11);
        content::Register(engine, {});
    }
    void TearDown() override {
        engine.Shutdown();
        SetLogSink({});
    }

    PreferenceStore& prefs() { return engine.Prefs(); }
    SaveStore& saves() { return engine.Saves(); }
    // A player past the guide with coins and k unlocked rooms, who left `away` seconds ago.
    void Player(int coins, int k = 0, int away = 0) {
        prefs().SetInt("Novice", 1);
        prefs().SetInt("Coin", coins);
        prefs().SetInt("Illustrations", k);
        const std::int64_t now = Clock::System().Now();
        prefs().SetString("LastTime",
                          OfflineTimeManager::EncodeLastTime(now - away * Clock::kTicksPerSecond));
        // The day's sign-in claimed, so the home opens on its overview.
        prefs().SetString("signInTime", Clock::FormatUtcDate(now));
    }
    void Enter() {
        ASSERT_TRUE(engine.scenes.LoadNow("Build"));
        run.Frame();
        ASSERT_NE(UIManager::instance, nullptr);
        ASSERT_EQ(ui().room.size(), 5u);
        ASSERT_EQ(ui()._build.size(), 2u);
    }
    UIManager& ui() { return *UIManager::instance; }
    DragMap& drag() { return *DragMap::instance; }
    Save& save() { return *Save::instance; }
    Camera& camera() { return *ui().camera; }
    int Coins() { return prefs().GetInt("Coin", 0); }
    bool ShopOpen() { return ui().build->ActiveInHierarchy(); }

    // The middle of a room's floor on screen.
    glm::vec2 RoomPoint(int r) {
        const glm::vec3 p =
            camera().WorldToScreenPoint(ui().room[size_t(r)]->Position() + glm::vec3(-0.3f, 0.35f, 0.0f));
        return {p.x, p.y};
    }
    glm::vec2 Centre(Node* n) {
        glm::vec2 lo, hi;
        n->GetComponent<UiRect>()->ScreenRect(lo, hi);
        return (lo + hi) * 0.5f;
    }
    void TapRoom(int r) { run.Tap(RoomPoint(r)); }
    void TapElement(Node* n) {
        ASSERT_TRUE(n && n->ActiveInHierarchy());
        run.Tap(Centre(n));
    }
    // The room's view with its shop open (or settled, for a complete room).
    void EnterRoom(int r) {
        TapRoom(r);
        run.Seconds(1.5 + 0.15 * ui().LastRoom());
    }
    // Room one's first two pieces on offer and the rest in its pool, then into its view.
    void EnterRoomOneOfferingItsFirstPieces() {
        saves().WriteIntList("One", std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11});
        saves().WriteIntList("RandomOne", std::vector<int>{1, 2});
        Enter();
        EnterRoom(0);
    }
};

}  // namespace sn::test
