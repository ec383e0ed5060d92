/*
 * Plays boards headless and checks what helps a player who is stuck: undo, the solver's hint, the
 * lost-board notice, the move count on the win panel and the return of a level in progress. Tests
 * deal a board, tap floors and buttons as a player would, and compare snapshots of the play state
 * taken before and after. The tests that need to know what is winnable ask the rules' solver or a
 * search for a board one move from lost. The resume tests reload the scene over the same stores,
 * so the saved board is what links the two runs.
 */
#include <random>

#include "LostBoards.h"
#include "PuzzleFixture.h"
#include "content/LevelData.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "puzzle/ButtonManager.h"
#include "rules/Board.h"
#include "rules/ColourTag.h"
#include "rules/PlayState.h"
#include "services/Localization.h"

namespace sn::test {
namespace {

struct SafetyNetTest : PuzzleTest {
    Node* Element(const char* path) { return ui().GetNode().Find(path); }
    void TapElement(const char* path) {
        glm::vec2 lo, hi;
        ASSERT_TRUE(Element(path)->GetComponent<UiRect>()->ScreenRect(lo, hi)) << path;
        run.Tap((lo + hi) * 0.5f);
    }
    // The source floor is tapped first. It has to settle before the second tap, because input is
    // locked for a moment while the run lifts.
    void Move(int from, int to) {
        TapFloor(from);
        Settle();
        TapFloor(to);
        Settle();
    }
    // The extra half second matters to tests that compare positions: a piece still in its landing
    // tween would be off by more than the tolerance.
    void Undo() {
        TapElement("Safe/Undo");
        Settle();
        run.Seconds(0.5);  // the last landing tween
    }
    // Every piece's world position, floor by floor.
    std::vector<glm::vec3> Positions() {
        std::vector<glm::vec3> out;
        for (Node* f : gc().floor)
            for (int k = 0; k < f->ChildCount(); ++k) out.push_back(f->Child(k)->Position());
        return out;
    }
    // Looked up afresh on each call, so it stays right after a scene load has replaced the nodes.
    Button& UndoButton() { return *Element("Safe/Undo")->GetComponent<Button>(); }
};

// The sizes are asserted first because the loop indexes both lists by the length of the first.
void ExpectSamePlaces(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(glm::distance(a[i], b[i]), 0.0f, 1e-4f) << "piece " << i;
}

TEST_F(SafetyNetTest, UndoPutsEveryPieceBackWhereItStood) {
    struct Case {
        const char* name;
        Floors floors;
        int from, to;
        bool spareFloor;  // bought before the move, which lands on it
    } cases[] = {
        {"a whole run",
         {{"Red", "Blue", "Blue"}, {"Green", "Blue"}, {"Red", "Red", "Red", "Green"}, {"Green", "Green"}},
         0,
         1,
         false},
        {"part of a run",
         {{"Red", "Blue", "Blue", "Blue"},
          {"Green", "Green", "Blue"},
          {"Red", "Red", "Red", "Green"},
          {"Blue"}},
         0,
         1,
         false},
        {"onto a spare floor",
         {{"Red", "Blue", "Blue"},
          {"Green", "Blue", "Blue"},
          {"Red", "Red", "Red", "Green"},
          {"Green", "Green"}},
         1,
         4,
         true},
    };
    // In the second case floor 1 already holds three pieces, so one of the three blues fits and
    // two stay behind. Undo must put that one back on top of the two. In the third case floors 0
    // to 3 are dealt, so the spare one is floor 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.floors, 3);
        // Bought before the snapshot, so the state to return to already counts the extra floor.
        if (c.spareFloor) ButtonManager::instance->AddFloorAd();
        const rules::PlayState before = gc().Snapshot();
        const auto places = Positions();
        EXPECT_FALSE(UndoButton().interactable);  // nothing to take back yet
        Move(c.from, c.to);
        // Without a real change on the board, the comparison after the undo would pass for
        // nothing.
        ASSERT_NE(gc().Snapshot().floors, before.floors);
        EXPECT_EQ(gc().MovesMade(), 1);
        EXPECT_TRUE(UndoButton().interactable);
        Undo();
        EXPECT_EQ(gc().Snapshot(), before);
        // The snapshot compares the rules' state; this compares where the nodes really stand,
        // which a broken tween could leave wrong.
        ExpectSamePlaces(Positions(), places);
        EXPECT_EQ(gc().status, Status::NotSelected);
        EXPECT_FALSE(gc().isEnd);
        EXPECT_EQ(gc().floor.size(), before.floors.size());  // a spare floor stays
        EXPECT_FALSE(UndoButton().interactable);
    }
}

TEST_F(SafetyNetTest, UndoGoesBackMoveByMoveButNotPastAMerge) {
    Play({{"Red", "Red", "Red"}, {"Blue", "Red"}, {"Blue", "Blue"}, {"Blue"}, {}}, 2);
    const rules::PlayState start = gc().Snapshot();
    // One blue joins two, and the next move carries all three to the empty floor 4. Two undos
    // therefore have to restore two runs of different sizes in reverse order.
    Move(3, 2);  // blues 3 high
    Move(2, 4);
    Undo();
    Undo();
    EXPECT_EQ(gc().Snapshot(), start);
    Move(1, 0);  // the reds merge
    // Gives the merge time to finish, since it is checked as banked next.
    run.Seconds(3.0);
    EXPECT_TRUE(gc().MergeBanked());
    const rules::PlayState merged = gc().Snapshot();
    // Greyed, but a press says why nothing happens.
    EXPECT_TRUE(UndoButton().interactable);
    TapElement("Safe/Undo");
    run.Frame();
    EXPECT_TRUE(ui().undoNote->ActiveSelf());
    // The press must leave the whole state alone, the move count included.
    EXPECT_EQ(gc().Snapshot(), merged);
    run.Seconds(2.1);
    EXPECT_FALSE(ui().undoNote->ActiveSelf());
}

TEST_F(SafetyNetTest, UndoIsGreyedWhileInputIsLockedAndUnderTheResult) {
    Play({{"Red", "Red", "Red"}, {"Blue", "Red"}, {"Blue", "Blue", "Blue"}, {}}, 2);
    // Gives undo something to take back, so that the greyed button below is due to the lock alone.
    Move(1, 3);
    TapFloor(1);  // lifts: locked for a moment
    run.Frame();
    EXPECT_FALSE(UndoButton().interactable);
    Settle();
    EXPECT_TRUE(UndoButton().interactable);  // a lifted run goes down and the move is taken back
    Undo();
    EXPECT_EQ(gc().MovesMade(), 0);
    Move(1, 0);
    // With the reds merged by the move before, this fourth blue makes the second merge, and two
    // are enough to win.
    Move(1, 2);
    run.Seconds(4.0);
    ASSERT_TRUE(gc().HasWon());
    EXPECT_FALSE(UndoButton().interactable);
    EXPECT_FALSE(Element("Safe/SolverHint")->GetComponent<Button>()->interactable);
}

// The first move of a shortest win, in board order, as the solver finds it from the start.
rules::PlayedMove SolversFirstMove(const rules::LevelFile& level) {
    rules::Deal deal;
    EXPECT_TRUE(rules::LevelDeal(level, deal).Ok());
    rules::Solver solver;
    const rules::SolveResult r = solver.Solve(deal);
    EXPECT_TRUE(r.Solved());
    // The level file's own figure is checked against the solver, since the hint test compares
    // later results with it.
    EXPECT_EQ(r.MoveCount(), level.optimalMoves);
    // The solver's move names just two floors. The number of pieces comes from a board still at
    // the start, because MoveSize depends on what the floors hold before the move.
    rules::Board b(deal);
    return {r.moves[0].from, r.moves[0].to, b.MoveSize(r.moves[0].from, r.moves[0].to)};
}

TEST_F(SafetyNetTest, TheHintShowsTheSolversFirstMoveForTwoSecondsOrUntilTheNextTap) {
    for (int n : {5, 7, 42}) {
        SCOPED_TRACE(n);
        const auto level = content::LoadLevelFile(LevelsDir(), n);
        ASSERT_TRUE(level);
        content::RegisterLevel(engine, *level);
        engine.Prefs().SetInt("nowLevel", n);
        // Scene 2 is the game; it reads the level set just above.
        ASSERT_TRUE(engine.scenes.LoadNow(2));
        run.Frame();
        const rules::PlayedMove want = SolversFirstMove(*level);
        TapElement("Safe/SolverHint");
        run.Frame();
        ASSERT_TRUE(gc().HintShown());
        // Asserted before use: both the analysis and its next move are optional.
        ASSERT_TRUE(gc().Analysis() && gc().Analysis()->next);
        EXPECT_EQ(gc().Analysis()->movesToWin, level->optimalMoves);
        const rules::PlayedMove shown = *gc().Analysis()->next;
        // Shortest wins may differ in their first move; the one shown must start one.
        if (!(shown == want)) {
            // Plays the shown move on a copy of the state, writes the resulting pieces and merge
            // marks back, and solves again. A move that starts a shortest win leaves one move
            // less: a level with a best of 10 would have to give 9.
            rules::PlayState after = gc().Snapshot();
            rules::Board b(rules::Deal{after.capacity, after.floors});
            ASSERT_EQ(b.Move(shown.from, shown.to), shown.pieces);
            for (int f = 0; f < b.FloorCount(); ++f) {
                after.floors[size_t(f)] = b.Pieces(f);
                after.merged[size_t(f)] = b.IsMerged(f);
            }
            rules::Solver solver;
            EXPECT_EQ(rules::Analyse(solver, after).movesToWin, level->optimalMoves - 1);
        }
        Node* source = gc().floor[size_t(shown.from)];
        Node* target = gc().floor[size_t(shown.to)];
        run.Seconds(0.3);
        // Children are stacked from the bottom, so the last one is the top piece. With three
        // pieces its index is 2 and its resting height 2 * kSlot; the hint adds kHintLift to that.
        const int top = source->ChildCount() - 1;
        EXPECT_NEAR(source->Child(top)->Position().y,
                    float(top) * GameControl::kSlot + GameControl::kHintLift, 1e-4f);
        ASSERT_TRUE(gc().hand->ActiveSelf());
        // The hand has to stand over the target floor; its height is left unchecked.
        EXPECT_NEAR(gc().hand->Position().x, target->Position().x, 1e-4f);
        EXPECT_NEAR(gc().hand->Position().z, target->Position().z, 1e-4f);
        // Together with the 0.3 s above this makes 2.1 s, just past the hint's two seconds.
        run.Seconds(1.8);
        EXPECT_FALSE(gc().HintShown());
        EXPECT_NEAR(source->Child(top)->Position().y, float(top) * GameControl::kSlot, 1e-4f);
        // Shown again, then a tap anywhere ends it.
        TapElement("Safe/SolverHint");
        run.Frame();
        EXPECT_TRUE(gc().HintShown());
        // A tap close to a corner of the screen, so it is the tap itself that ends the hint and
        // not a move.
        run.Tap({5.0f, 5.0f});
        EXPECT_FALSE(gc().HintShown());
        EXPECT_NEAR(source->Child(top)->Position().y, float(top) * GameControl::kSlot, 1e-4f);
    }
}

TEST_F(SafetyNetTest, ALostBoardIsToldWithinHalfASecondAndAWinnableOneNever) {
    for (int n : {5, 7}) {
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "level " << n << " seed " << seed);
            const auto level = content::LoadLevelFile(LevelsDir(), n);
            ASSERT_TRUE(level);
            const auto lost = FindLostAhead(*level, seed, false);
            ASSERT_TRUE(lost);
            // A board left in the store would be resumed in place of the one dealt here.
            engine.Saves().DeleteKey("Board");  // the last case's level in progress
            Play(lost->floors, level->winNum, level->rows, n);
            run.Seconds(1.0);
            EXPECT_FALSE(ui().LostShown());  // one move from lost is still winnable
            TapFloor(lost->move.from);
            Settle();
            TapFloor(lost->move.to);
            Settle();
            // The clock starts once the losing move has settled, so the half second measures the
            // notice and not the move's animation.
            const double moved = engine.time.GameTime();
            while (!ui().LostShown() && engine.time.GameTime() < moved + 1.0) run.Frame();
            // The loop above gives up after a full second. That is longer than the limit below, so
            // a late notice fails on its time and a missing one cannot hang the test.
            EXPECT_TRUE(ui().LostShown());
            EXPECT_LE(engine.time.GameTime() - moved, 0.5);
            // The board is lost but still has moves, so the dead-end notice stays away and the
            // lost notice shows its full card.
            EXPECT_FALSE(ui().dead->ActiveSelf());
            EXPECT_TRUE(ui().lostCard->ActiveSelf());
            EXPECT_FALSE(ui().lostWays->ActiveSelf());
            // Undo is one way out: the notice goes with the move.
            TapElement("Safe/Lost/Card/Ways/Undo");
            Settle();
            // Time enough for the restored board to be judged again; the notice must not come
            // back.
            run.Seconds(1.0);
            EXPECT_FALSE(ui().LostShown());
        }
    }
    // The boards of levels 1 to 12 as dealt must raise no notice.
    for (int n = 1; n <= 12; ++n) {
        const auto level = content::LoadLevelFile(LevelsDir(), n);
        ASSERT_TRUE(level);
        engine.Saves().DeleteKey("Board");
        Play(level->floors, level->winNum, level->rows, n);
        run.Seconds(1.0);
        EXPECT_FALSE(ui().LostShown()) << "level " << n;
        // No notice could also mean no answer yet, so the analysis must exist and say Winnable.
        ASSERT_TRUE(gc().Analysis());
        EXPECT_EQ(gc().Analysis()->verdict, rules::Verdict::Winnable) << "level " << n;
    }
}

TEST_F(SafetyNetTest, BesideTheDeadEndNoticeOnlyTheWaysOutShow) {
    const auto level = content::LoadLevelFile(LevelsDir(), 7);
    ASSERT_TRUE(level);
    const auto lost = FindLostAhead(*level, 3, true);
    ASSERT_TRUE(lost);
    Play(lost->floors, level->winNum, level->rows, 7);
    // After this move the board is both lost and without moves. The dead-end notice does the
    // telling, so the lost notice drops its card and keeps the buttons.
    Move(lost->move.from, lost->move.to);
    run.Seconds(0.5);
    ASSERT_TRUE(ui().dead->ActiveSelf());
    EXPECT_TRUE(ui().LostShown());
    EXPECT_FALSE(ui().lostCard->ActiveSelf());
    EXPECT_TRUE(ui().lostWays->ActiveSelf());
    ButtonManager::instance->AddFloorAd();  // a spare floor: the board changed, the notice goes
    run.Frame();
    EXPECT_FALSE(ui().dead->ActiveSelf());
    // What must not be seen is the card on a shown notice. Either flag may be true by itself, so
    // they are tested together.
    EXPECT_FALSE(ui().lostCard->ActiveSelf() && ui().LostShown());
}

// A board the search cannot settle (five greens: no level deals it) shows no notice of its own.
TEST_F(SafetyNetTest, ABoardTheSearchCannotSettleShowsNothing) {
    PlayToDeadEnd();
    run.Seconds(0.5);
    EXPECT_TRUE(ui().dead->ActiveSelf());
    ASSERT_TRUE(gc().Analysis());
    // Unsettled, and not merely absent: the search has run, found no proof either way, and so
    // nothing is claimed to the player.
    EXPECT_EQ(gc().Analysis()->verdict, rules::Verdict::Unsettled);
    EXPECT_FALSE(ui().LostShown());
}

TEST_F(SafetyNetTest, TheWinPanelCountsTheMovesMadeBesideTheBest) {
    struct Case {
        const char* language;
        const char* line;
    } cases[] = {{"English", "3 moves · best 2"}, {"Chinese", "3步 · 最佳 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The best is two moves: 1 to 0 for the reds and 1 to 2 for the blues. Parking the red on
        // floor 3 first makes it three. If the undone move counted, the line would say 4.
        auto board = Board(1, {{"Red", "Red", "Red"}, {"Blue", "Red"}, {"Blue", "Blue", "Blue"}, {}}, 2);
        board.optimalMoves = 2;
        content::RegisterLevel(engine, board);
        engine.Prefs().SetInt("nowLevel", 1);
        ASSERT_TRUE(engine.scenes.LoadNow(2));
        run.Frame();
        ASSERT_TRUE(Localization::Instance->SetLanguage(c.language));
        Move(1, 3);
        Undo();  // undone: not counted
        Move(1, 3);
        Move(3, 0);
        Move(1, 2);
        run.Seconds(4.0);
        ASSERT_TRUE(gc().HasWon());
        EXPECT_EQ(ui().winOneMoves->text, c.line);
        // A won level is no longer in progress, so nothing may be left to resume.
        EXPECT_FALSE(engine.Saves().HasKey("Board"));
    }
}

}  // namespace
}  // namespace sn::test

namespace sn::test {
namespace {

// Reloads the game over stores that stay as they are, and gathers the log lines above Info that
// name the "Board" key. Tests can then tell a board refused with a warning from one dropped
// silently.
struct ResumeTest : SafetyNetTest {
    void Reload() {
        ASSERT_TRUE(engine.scenes.LoadNow(2));
        run.Frame();
    }
    std::vector<std::string> warnings;
    void SetUp() override {
        SafetyNetTest::SetUp();
        SetLogSink([this](LogLevel l, std::string_view m) {
            if (l != LogLevel::Info && m.find("\"Board\"") != std::string_view::npos)
                warnings.emplace_back(m);
        });
    }
    // The sink captures this fixture, so it has to go before the fixture does.
    void TearDown() override { SetLogSink(nullptr); }
};

const Floors kResumed = {{"Red", "Red", "Red"},
                         {"Blue", "Red"},
                         {"Green", "Blue", "Blue"},
                         {"Green", "Green", "Green", "Blue"},
                         {}};

TEST_F(ResumeTest, ALevelInProgressComesBackWithItsMergesMovesAndUndo) {
    Play(kResumed, 3);
    // The five dealt floors are 0 to 4, so the spare one is floor 5.
    ButtonManager::instance->AddFloorAd();
    Move(1, 0);  // the reds merge
    run.Seconds(3.0);
    Move(2, 4);
    Move(3, 5);  // onto the spare floor
    const rules::PlayState before = gc().Snapshot();
    // Three moves were made but the merge cannot be taken back, so the two after it are what the
    // history holds.
    ASSERT_EQ(before.history.size(), 2u);
    Reload();
    EXPECT_EQ(gc().Snapshot(), before);
    EXPECT_EQ(gc().synthesisCount, 1);
    EXPECT_FALSE(gc().floor[0]->ActiveSelf());  // merged, its figure in its place
    EXPECT_NE(gc().floor[0]->Parent()->Find("Doll Red"), nullptr);
    EXPECT_EQ(gc().floor.size(), 6u);
    EXPECT_TRUE(warnings.empty());
    Undo();
    Undo();
    // Both later moves are undone; the merging move still counts.
    EXPECT_EQ(gc().MovesMade(), 1);
    EXPECT_EQ(Tags(2), (std::vector<std::string>{"Green", "Blue", "Blue"}));
    // A replay starts the level afresh and forgets the board.
    TapElement("Safe/ReplayButton");
    run.Seconds(0.5);
    EXPECT_FALSE(engine.Saves().HasKey("Board"));
    EXPECT_EQ(gc().MovesMade(), 0);
    // The replay drops the spare floor too: six floors go back to five.
    EXPECT_EQ(gc().floor.size(), kResumed.size());
}

TEST_F(ResumeTest, EveryPieceComesBackInItsPlaceAlongALevelsShortestWin) {
    const auto level = content::LoadLevelFile(LevelsDir(), 5);
    ASSERT_TRUE(level);
    rules::Deal deal;
    ASSERT_TRUE(rules::LevelDeal(*level, deal).Ok());
    rules::Solver solver;
    const auto plan = solver.Solve(deal).moves;
    content::RegisterLevel(engine, *level);
    engine.Prefs().SetInt("nowLevel", 5);
    Reload();
    // Stops before the last move, because the win would end the level and leave no board to
    // resume. Adding 1 to m, and not taking 1 from the size, keeps an empty plan from wrapping
    // round.
    for (size_t m = 0; m + 1 < plan.size(); ++m) {
        Move(plan[m].from, plan[m].to);
        run.Seconds(2.5);  // any merge
        const rules::PlayState before = gc().Snapshot();
        Reload();
        ASSERT_EQ(gc().Snapshot(), before) << "after move " << m + 1;
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ResumeTest, AStoredBoardThatDoesNotFitIsLoggedOnceAndTheLevelStartsAfresh) {
    Play(kResumed, 3);
    Move(1, 0);
    run.Seconds(3.0);
    // A valid list from a board with a merge in it. It is read before the cases write over the
    // key.
    const std::vector<int> good = engine.Saves().ReadIntList("Board", {});
    ASSERT_FALSE(good.empty());
    // Edits a fresh copy each time, so one case's damage does not carry over to the next.
    auto changed = [&](auto edit) {
        std::vector<int> v = good;
        edit(v);
        return v;
    };
    struct Case {
        const char* name;
        std::vector<int> stored;
    } cases[] = {
        {"garbled", {7, 1, 2, 3}},
        {"cut short", std::vector<int>(good.begin(), good.end() - 3)},
        {"another colour", changed([](std::vector<int>& v) { v[7] = 9; })},  // floor 1's first piece
        {"floors of another height", changed([](std::vector<int>& v) { v[2] = 5; })},
        {"a merge it cannot have", changed([](std::vector<int>& v) { v[5 + 6 + 2 + 2] = 1; })},
    };
    // Kept to show that a refused board costs the player no progress.
    const int level = engine.Saves().ReadInt("Level", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Saves().WriteIntList("Board", c.stored);
        warnings.clear();
        Reload();
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_EQ(gc().MovesMade(), 0);
        EXPECT_EQ(gc().synthesisCount, 0);
        // Red is back on top of floor 1, so the level was dealt anew and the stored merge was not
        // half applied.
        EXPECT_EQ(Tags(1), (std::vector<std::string>{"Blue", "Red"}));
        EXPECT_FALSE(engine.Saves().HasKey("Board"));
        EXPECT_EQ(engine.Saves().ReadInt("Level", 1), level);
    }
    // Another level's board is not this one's: it goes without a word.
    rules::PlayState other = gc().Snapshot();
    // The list itself is well formed and differs in its level number, which is why no warning is
    // due.
    other.level = 9;
    engine.Saves().WriteIntList("Board", rules::EncodePlayState(other));
    warnings.clear();
    Reload();
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(engine.Saves().HasKey("Board"));
}

}  // namespace
}  // namespace sn::test
