#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "content/GameContent.h"
#include "content/LevelData.h"
#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Graphic.h"
#include "puzzle/GameControl.h"
#include "puzzle/UIControl.h"

namespace sn::test {

// The real game scene, headless on a 1080x1920 screen, with the player's stores in memory and a
// board given in the test.
struct PuzzleTest : ::testing::Test {
    Engine engine;
    HeadlessRunner run{engine, 1080, 1920};
    int playTestLevel = 0;  // what `--level` gives the game scene

    void SetUp() override {
        engine.SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>()),
                         std::make_unique<SaveStore>(std::make_unique<MemoryBackend>()));
        engine.app.assetsDir = test::SourcePath("assets");
        content::RegisterGameTemplates(engine, "");  // boards come from each test
        content::RegisterGameScene(engine, playTestLevel);
    }

    // Floors bottom to top, by colour tag, four pieces high.
    static rules::LevelFile Board(int level, std::vector<std::vector<std::string>> floors, int winNum = 1,
                                  int rows = 3) {
        rules::LevelFile d;
        d.level = level;
        d.layerNum = 4;
        d.winNum = winNum;
        d.rows = rows;
        d.point = rules::ColumnPoints(rows);
        d.floors = std::move(floors);
        return d;
    }
    // Plays the board as the stored level.
    void Play(std::vector<std::vector<std::string>> floors, int winNum, int rows = 3, int level = 1) {
        content::RegisterLevel(engine, Board(level, std::move(floors), winNum, rows));
        engine.Prefs().SetInt("nowLevel", level);
        ASSERT_TRUE(engine.scenes.LoadNow(2));
        run.Frame();
        ASSERT_NE(GameControl::instance, nullptr);
        ASSERT_NE(UIControl::instance, nullptr);
    }

    // Plays a board one move from a dead end and makes that move: the green on top of the last
    // floor fills the greens' floor. With the default last floor every floor then holds pieces and
    // no run fits; a last floor of one green leaves it empty.
    void PlayToDeadEnd(std::vector<std::string> lastFloor = {"Red", "Green"}) {
        Play({{"Red", "Red", "Red", "Blue"},
              {"Blue", "Blue", "Green", "Blue"},
              {"Green", "Green", "Green"},
              std::move(lastFloor)},
             3);
        TapFloor(3);
        Settle();
        TapFloor(2);
        Settle();
    }

    GameControl& gc() { return *GameControl::instance; }
    UIControl& ui() { return *UIControl::instance; }
    Node* Floor(int i) { return gc().floor[size_t(i)]; }
    glm::vec2 ScreenOf(int i) {
        glm::vec3 p =
            engine.MainCamera()->WorldToScreenPoint(Floor(i)->Position() + glm::vec3(0.0f, 0.25f, 0.0f));
        return {p.x, p.y};
    }
    void TapFloor(int i) { run.Tap(ScreenOf(i)); }
    std::vector<std::string> Tags(int i) {
        std::vector<std::string> out;
        for (int k = 0; k < Floor(i)->ChildCount(); ++k) out.push_back(Floor(i)->Child(k)->tag);
        return out;
    }
    float PieceY(int floorIndex, int piece) { return Floor(floorIndex)->Child(piece)->Position().y; }
    // Runs until input is free again (a lift, put-back or move finished), at most a few seconds.
    void Settle() {
        for (int i = 0; i < 600 && gc().isEnd; ++i) run.Frame();
        run.Frame();
    }
};

}  // namespace sn::test
