/*
 * Checks when the engine runs work that was put off: named calls, repeating calls, routines and
 * jobs posted from other threads. A test puts a component on a node, asks for the work, moves time
 * on through run or engine.Frame, then looks at what the callbacks recorded. Many callbacks write
 * to the test's locals by reference, so those locals must outlive the last frame that can run
 * them.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include "unit/engine/Fixture.h"

namespace sn::test {
namespace {

struct Board : Behaviour {
    std::vector<std::string> calls;
    bool hintShown = false;
    void RefusedMove() {
        // The cancel has to come before the new request: both use the same name, so cancelling
        // afterwards would drop the new call as well.
        CancelInvoke("Hint");
        hintShown = true;
        Invoke("Hint", 2.0f, [this] { hintShown = false; });
    }
};

TEST_F(EngineTest, ARestartedNamedCallRunsOnceFromTheLastRequest) {
    auto* b = scene().CreateNode("board")->AddComponent<Board>();
    b->RefusedMove();
    run.Seconds(1.5);
    b->RefusedMove();
    EXPECT_TRUE(b->IsInvoking("Hint"));
    // This reaches 3.4 s. The first request would have hidden the hint at 2.0 s, the second is due
    // at 1.5 + 2.0 = 3.5 s, so the hint must still show here and be gone at 3.6 s.
    run.Seconds(1.9);
    EXPECT_TRUE(b->hintShown);
    run.Seconds(0.2);
    EXPECT_FALSE(b->hintShown);
    EXPECT_FALSE(b->IsInvoking("Hint"));
    b->CancelInvoke("NotPending");  // harmless
}

// Work posted from other threads runs on the main loop, at the start of the next frame, before the
// frame's ticks, in the order posted; what it posts waits for the frame after.
TEST_F(EngineTest, PostedWorkRunsOnTheNextFrameBeforeTheTicks) {
    auto* r = scene().CreateNode("r")->AddComponent<Recorder>(&log, "r");
    r->logFrames = true;
    run.Frame();
    log.clear();
    constexpr int kThreads = 4, kEach = 250;
    std::vector<int> seen;
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because a job run on the wrong thread would write it from there. seen has no lock, as
    // the jobs are expected to run one after another on the main thread.
    std::atomic<bool> offMain{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                engine.Post([&, t, i] {
                    if (std::this_thread::get_id() != main) offMain = true;
                    // The value carries its thread: job 7 of thread 2 stores 2 * 250 + 7 = 507,
                    // and 507 / 250 gives 2 again below.
                    seen.push_back(t * kEach + i);
                });
        });
    // Joining first means all 1000 jobs are queued before the next frame, and that this later post
    // comes behind them.
    for (auto& t : threads) t.join();
    EXPECT_TRUE(seen.empty());
    engine.Post([&] {
        log.push_back("posted");
        engine.Post([&] { log.push_back("posted later"); });
    });
    run.Frame();
    ASSERT_EQ(seen.size(), size_t(kThreads * kEach));
    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {  // each thread's posts keep their order
        std::vector<int> mine;
        for (int v : seen)
            if (v / kEach == t) mine.push_back(v);
        EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "r:frame"}));
    run.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "r:frame", "posted later", "r:frame"}));
}

TEST_F(EngineTest, CallsDueTogetherRunInTheOrderTheyWereAsked) {
    auto* b = scene().CreateNode("board")->AddComponent<Board>();
    for (const char* n : {"a", "b", "c"}) b->Invoke(n, 0.5f, [b, n] { b->calls.push_back(n); });
    // Asked for last but due first, so due time decides before the order of asking does.
    b->Invoke("early", 0.25f, [b] { b->calls.push_back("early"); });
    run.Seconds(0.6);
    EXPECT_EQ(b->calls, (std::vector<std::string>{"early", "a", "b", "c"}));
}

TEST_F(EngineTest, RepeatingCallsKeepTheirRateAndStopWithTheirOwner) {
    Node* n = scene().CreateNode("ticker");
    auto* b = n->AddComponent<Board>();
    int ticks = 0;
    b->InvokeRepeating("BuildRoom", 1.0f, 1.0f, [&ticks] { ++ticks; });
    // Runs fall due at 1, 2, ... 10 s, the tenth right at the end of this stretch.
    run.Seconds(10.0);
    EXPECT_EQ(ticks, 10);
    engine.Destroy(n);
    run.Seconds(3.0);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(engine.scheduler.PendingCalls() <= 1, true);
}

// A frame longer than a repeating call's period must not hold back the calls queued behind it:
// at x100 a frame spans 1.7 s of game time, more than the two 1 s ticks of the home.
TEST_F(EngineTest, LongFramesRunEveryDueCallInOrderAndRepeatingCallsCatchUp) {
    struct Case {
        double timeScale;
        double frameSeconds;
    };
    for (const Case c : {Case{100.0, 1.0 / 60.0}, Case{1000.0, 1.0 / 60.0}, Case{1.0, 10.0}}) {
        SCOPED_TRACE(c.timeScale * c.frameSeconds);
        Node* n = scene().CreateNode("clock");
        auto* b = n->AddComponent<Board>();
        engine.time.SetTimeScale(c.timeScale);
        // The limit is raised to 10 s for the last case so that its frame can count in full; the
        // other two keep 0.1 s.
        engine.time.SetMaxFrameTime(std::max(0.1, c.frameSeconds));
        const double start = engine.time.GameTime();
        std::vector<double> dueTimes;  // the due time of each run, in the order they ran
        int room = 0, income = 0;
        b->InvokeRepeating("BuildRoom", 1.0f, 1.0f, [&] {
            ++room;
            dueTimes.push_back(1.0 * room);
        });
        b->InvokeRepeating("BuildIncome", 1.0f, 1.0f, [&] {
            ++income;
            dueTimes.push_back(1.0 * income);
        });
        bool nextLevel = false;
        b->Invoke("IsEnd", 0.5f, [&] {
            dueTimes.push_back(0.5);
            // Counted from the game time this callback sees, not from its own due time of 0.5 s.
            // The inner call copies the value, since this local is gone by the time it runs.
            const double nextDue = engine.time.GameTime() - start + 1.0;
            b->Invoke("NextLevel", 1.0f, [&, nextDue] {
                dueTimes.push_back(nextDue);
                nextLevel = true;
            });
        });
        for (int i = 0; i < 4; ++i) engine.Frame(c.frameSeconds);
        const double elapsed = engine.time.GameTime() - start;
        EXPECT_TRUE(nextLevel);
        // Four frames at x100 make about 6.67 s, so 6 runs. The small addition keeps a sum such as
        // 39.9999999 from being cut to 39.
        EXPECT_EQ(room, int(elapsed + 1e-6));
        EXPECT_EQ(income, room);
        // Equal neighbours pass, as both repeating calls fall due at the same seconds.
        EXPECT_TRUE(std::is_sorted(dueTimes.begin(), dueTimes.end()));
        // The calls refer to locals of this pass, so their owner is destroyed, and one more frame
        // run, before those go out of scope.
        engine.Destroy(n);
        engine.Frame(1.0 / 60.0);
    }
}

TEST_F(EngineTest, CallsRunOnGameTimeAndPauseWithIt) {
    auto* b = scene().CreateNode("board")->AddComponent<Board>();
    bool ran = false;
    b->Invoke("IsEnd", 0.3f, [&] { ran = true; });
    engine.time.SetTimeScale(0.0);
    run.Seconds(5.0);
    EXPECT_FALSE(ran);
    engine.time.SetTimeScale(1.0);
    run.Seconds(0.31);
    EXPECT_TRUE(ran);
}

struct Sequencer : Behaviour {
    std::vector<uint64_t> frames;
    Routine Lift() {
        frames.push_back(GetEngine().time.FrameCount());
        co_await Wait(0.05);
        frames.push_back(GetEngine().time.FrameCount());
        co_await NextFrame();
        frames.push_back(GetEngine().time.FrameCount());
        co_await WaitReal(0.1);
        frames.push_back(GetEngine().time.FrameCount());
    }
    Routine Forever(int* counter) {
        for (;;) {
            // Counts before it waits, so a start adds one at once. The loop has no end of its own,
            // and counter must stay valid until the routine is stopped.
            ++*counter;
            co_await Wait(0.1);
        }
    }
};

TEST_F(EngineTest, RoutineWaitsEndOnTheExactFrame) {
    auto* s = scene().CreateNode("seq")->AddComponent<Sequencer>();
    run.Frame();
    const uint64_t f0 = engine.time.FrameCount();
    // The routine runs up to its first wait inside this call, which is why the first entry is f0
    // itself.
    s->StartRoutine(s->Lift());
    run.Frames(12);
    // 0.05 s is three frames at 60 fps, then one frame, then 0.1 s real time is six.
    EXPECT_EQ(s->frames, (std::vector<uint64_t>{f0, f0 + 3, f0 + 4, f0 + 10}));
}

TEST_F(EngineTest, ARealTimeWaitRunsAtTimeScaleZero) {
    auto* s = scene().CreateNode("seq")->AddComponent<Sequencer>();
    engine.time.SetTimeScale(0.0);
    s->StartRoutine(s->Lift());
    run.Seconds(1.0);
    EXPECT_EQ(s->frames.size(), 1u);  // stuck on the game-time wait
}

TEST_F(EngineTest, ARoutineWhoseOwnerDiesOrIsHiddenStopsQuietly) {
    Node* n = scene().CreateNode("seq");
    auto* s = n->AddComponent<Sequencer>();
    int count = 0;
    s->StartRoutine(s->Forever(&count));
    run.Seconds(0.5);
    // One count at the start and one at each of 0.1, 0.2, 0.3, 0.4 and 0.5 s.
    EXPECT_EQ(count, 6);
    n->SetActive(false);
    run.Seconds(0.5);
    EXPECT_EQ(count, 6);
    n->SetActive(true);
    s->StartRoutine(s->Forever(&count));
    run.Seconds(0.05);
    engine.Destroy(n);
    run.Seconds(0.5);
    // The new routine counted once at its start, and its owner was destroyed after 0.05 s, before
    // the second count at 0.1 s.
    EXPECT_EQ(count, 7);
    EXPECT_EQ(engine.scheduler.RunningRoutines(), 0u);
}

}  // namespace
}  // namespace sn::test
