/*
 * Plays scripted boards in the rendered game scene and saves a picture of each state, in one round
 * for English and one for Chinese. A round opens a level on fresh in-memory stores, makes moves by
 * tapping floors projected to the screen, checks the flag that belongs to the state and then takes
 * the shot. Levels 70 to 72 are built from level 7's data during the round, so each must be
 * registered before it is opened. Whatever stands in the warnings list after both rounds fails the
 * test.
 */
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "LostBoards.h"
#include "content/Content.h"
#include "content/GameContent.h"
#include "content/LevelData.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/UiRect.h"
#include "puzzle/ButtonManager.h"
#include "puzzle/GameControl.h"
#include "puzzle/UIControl.h"
#include "scenario/content/RenderedFixture.h"
#include "services/Localization.h"

namespace sn::test {
namespace {

// The game scene's undo and hint, a hint shown, the lost-board notice (alone and beside the
// dead-end notice) and the win panel's moves line, drawn in both languages and kept in
// <build>/shots/ to be looked at.
struct SafetyNetShots : RenderedFixture {
    std::filesystem::path dir = BuildTree() / "shots";

    void SetUp() override {
        RenderedFixture::SetUp();
        std::filesystem::create_directories(dir);
    }
    // The stores are replaced on every call, so no board or progress from the shot before can leak
    // into this one. Both preferences must be in the new store before the scene loads.
    void Open(int level, const std::string& language) {
        engine.SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>()),
                         std::make_unique<SaveStore>(std::make_unique<MemoryBackend>()));
        engine.Prefs().SetInt("Novice", 1);
        engine.Prefs().SetInt("nowLevel", level);
        ASSERT_TRUE(engine.scenes.LoadNow("Game"));
        Settle(0.2);
        ASSERT_TRUE(Localization::Instance->SetLanguage(language));
        Settle(0.6);  // the banner is up
    }
    // Counts 60 frames to the second and drops a part frame: 0.5 runs 30 frames.
    void Settle(double seconds) {
        for (int i = 0; i < int(seconds * 60.0); ++i) frames.Advance();
    }
    // Press and release are queued a frame apart, so the input sees them as two events.
    void TapAt(glm::vec2 p) {
        engine.input.QueueDown(p);
        frames.Advance();
        engine.input.QueueUp(p);
        frames.Advance();
    }
    // Aims a quarter unit above the floor's origin, then projects that point through the main
    // camera.
    void TapFloor(int i) {
        Node* f = GameControl::instance->floor[size_t(i)];
        const glm::vec3 p = engine.MainCamera()->WorldToScreenPoint(f->Position() + glm::vec3(0, 0.25f, 0));
        TapAt({p.x, p.y});
    }
    void TapElement(const char* path) {
        glm::vec2 lo, hi;
        ASSERT_TRUE(UIControl::instance->GetNode().Find(path)->GetComponent<UiRect>()->ScreenRect(lo, hi));
        TapAt((lo + hi) * 0.5f);
    }
    // The wait between the taps lets the lifted run come to rest before the target is chosen.
    void Move(int from, int to) {
        TapFloor(from);
        Settle(0.5);
        TapFloor(to);
        Settle(1.0);
    }
    void Shot(const std::string& name) { RenderedFixture::Shot(dir / name); }
};

TEST_F(SafetyNetShots, UndoHintLostNoticeAndMovesLineInBothLanguages) {
    ASSERT_NO_FATAL_FAILURE(Start());
    content::Register(engine, {});
    const auto level7 = content::LoadLevelFile(LevelsDir(), 7);
    ASSERT_TRUE(level7);
    // Each result holds a board one move short of its end and the move that finishes it; the last
    // argument asks for a dead end as well.
    const auto lost = FindLostAhead(*level7, 1, false);
    const auto dead = FindLostAhead(*level7, 3, true);
    ASSERT_TRUE(lost && dead);
    for (const char* language : {"English", "Chinese"}) {
        const std::string lang = language == std::string("English") ? "en" : "zh";
        SCOPED_TRACE(language);
        Open(7, language);
        Shot(fmt::format("game-start-{}.png", lang));  // nothing to take back: undo greyed
        Move(0, 6);
        Shot(fmt::format("game-undo-hint-{}.png", lang));
        TapElement("Safe/SolverHint");
        Settle(0.4);
        EXPECT_TRUE(GameControl::instance->HintShown());
        Shot(fmt::format("game-hint-{}.png", lang));

        // A copy, so the other rules of level 7 stay in force and the second language starts from
        // the same data.
        rules::LevelFile board = *level7;
        board.level = 70;
        board.floors = lost->floors;
        content::RegisterLevel(engine, board);
        Open(70, language);
        Move(lost->move.from, lost->move.to);
        EXPECT_TRUE(UIControl::instance->LostShown());
        Shot(fmt::format("game-lost-{}.png", lang));

        board.level = 71;
        board.floors = dead->floors;
        content::RegisterLevel(engine, board);
        Open(71, language);
        Move(dead->move.from, dead->move.to);
        EXPECT_TRUE(UIControl::instance->dead->ActiveSelf() && UIControl::instance->LostShown());
        Shot(fmt::format("game-dead-lost-{}.png", lang));

        board.level = 72;
        board.rows = 4;
        board.point = rules::ColumnPoints(4);
        // The last name is the top piece. Red goes from 1 to 3, then from 3 to 0 for four reds,
        // and blue from 1 to 2 for four blues. Going 1 to 0 directly would save a move.
        board.floors = {{"Red", "Red", "Red"}, {"Blue", "Red"}, {"Blue", "Blue", "Blue"}, {}};
        board.winNum = 2;
        board.optimalMoves = 2;
        content::RegisterLevel(engine, board);
        Open(72, language);
        Move(1, 3);  // the long way round: 3 moves for the best 2
        Move(3, 0);
        Move(1, 2);
        Settle(4.0);
        EXPECT_TRUE(GameControl::instance->HasWon());
        Shot(fmt::format("game-win-moves-{}.png", lang));
    }
    for (const std::string& w : warnings) ADD_FAILURE() << w;
}

}  // namespace
}  // namespace sn::test
