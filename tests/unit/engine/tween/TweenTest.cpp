/*
 * Checks the easing curves directly, then drives the tween engine through whole frames. The
 * fixture tests create nodes, start tweens on them through the tween builders, step time with
 * run.Frame, run.Frames or run.Seconds, and read the result back from the node or image. Expected
 * values rest on a frame lasting 1/60 s, and waits are a little longer than the tween so that the
 * last step has surely run. Midway values are compared with a tolerance, but most finished values
 * are compared exactly.
 */
#include <random>

#include <glm/gtc/epsilon.hpp>

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "unit/engine/Fixture.h"

namespace sn::test {
namespace {

// OutQuad at 0.5 gives 1 - 0.5 * 0.5 = 0.75, and Default must match it. The Back eases leave the 0
// to 1 range midway yet still meet both ends. The last case feeds t = 1.2, where the bare OutQuad
// formula would give 0.96, so a result of 1 shows that t is clamped first.
TEST(Eases, SamplePoints) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::Default, 0.5f, 0.75f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBack, 0.0f, 0.0f},
        {Ease::OutBack, 1.0f, 1.0f},       {Ease::InBack, 1.0f, 1.0f},        {Ease::OutQuad, 1.2f, 1.0f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
}

TEST_F(EngineTest, AMoveEndsOnItsExactValueOnTime) {
    Node* piece = scene().CreateNode("piece");
    piece->SetPosition({0.3f, 0.13f, -1.0f});
    bool done = false;
    tween::MoveY(*piece, 0.52f, 0.1f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    // Three frames of 1/60 s are half of the 0.1 s move, so y is 0.13 + 0.39 * 0.5 = 0.325; three
    // more reach the end.
    run.Frames(3);
    EXPECT_NEAR(piece->Position().y, 0.13f + (0.52f - 0.13f) * 0.5f, 1e-4f);
    EXPECT_FALSE(done);
    run.Frames(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(piece->Position().y, 0.52f);
    // A move on one axis must leave the others bit for bit as they were.
    EXPECT_EQ(piece->Position().x, 0.3f);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(EngineTest, AKeptTweenReplaysFromItsFirstStartValues) {
    Node* panel = scene().CreateNode("panel");
    auto* img = panel->AddComponent<Image>();
    img->color.a = 0.0f;
    // SetAutoKill(false) keeps the tween after it completes, which is what lets the same handle be
    // restarted twice below.
    Weak<Tween> open = tween::Fade(*img, 150.0f / 255.0f, 0.5f).SetAutoKill(false).Pause().Ref();
    run.Seconds(1.0);
    EXPECT_EQ(img->color.a, 0.0f);  // built paused
    open->Restart();
    run.Seconds(0.6);
    EXPECT_FLOAT_EQ(img->color.a, 150.0f / 255.0f);
    img->color.a = 0.3f;  // something else moved it in between
    open->Restart();
    // One frame is only 1/30 of the 0.5 s fade, so a replay from 0 is still far below 0.1, while
    // one from 0.3 would be above it.
    run.Frame();
    EXPECT_LT(img->color.a, 0.1f);  // back from 0, not from 0.3
    run.Seconds(0.6);
    EXPECT_FLOAT_EQ(img->color.a, 150.0f / 255.0f);
    EXPECT_TRUE(open);
}

TEST_F(EngineTest, RealTimeTweensRunAtTimeScaleZero) {
    Node* coin = scene().CreateNode("coin");
    Node* board = scene().CreateNode("board");
    tween::Scale(*coin, 1.5f, 0.5f).SetRealTime();
    tween::Scale(*board, 1.5f, 0.5f);
    // The scale drops to zero after both tweens exist, so only the one on real time can advance.
    engine.time.SetTimeScale(0.0);
    run.Seconds(0.6);
    EXPECT_EQ(coin->LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(board->LocalScale(), glm::vec3(1.0f));
}

TEST_F(EngineTest, ATweenOfADestroyedTargetIsDroppedUntouched) {
    Node* coin = scene().CreateNode("coin");
    int completions = 0;
    tween::Move(*coin, {1, 1, 1}, 0.5f).OnComplete([&] { ++completions; });
    run.Frames(2);
    // Two frames in, the move is under way; destroying its target must remove the tween without
    // running its completion callback.
    engine.Destroy(coin);
    run.Seconds(1.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(EngineTest, EndlessIncrementalSpinTurnsSteadily) {
    Node* doll = scene().CreateNode("doll");
    tween::RotateBy(*doll, {0, 1, 0}, 180.0f, 1.0f, tween::Space::World)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // Each loop adds its 180 degrees to where the last one ended, and the endless tween stays
    // counted.
    run.Seconds(2.5);  // 450 degrees: a quarter turn past one full turn
    glm::vec3 fwd = doll->Forward();
    EXPECT_NEAR(fwd.x, 1.0f, 1e-3f);
    EXPECT_NEAR(fwd.z, 0.0f, 1e-3f);
    EXPECT_EQ(engine.tweens.Count(), 1u);
}

TEST_F(EngineTest, YoyoAndRestartLoopsAndChainedCallbacks) {
    Node* a = scene().CreateNode("a");
    tween::LocalMoveAxis(*a, tween::Axis::X, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // The second yoyo loop runs backwards, so 1.5 s is halfway home at 0.5, and the finished tween
    // rests on its start value, 0.
    run.Seconds(1.5);
    EXPECT_NEAR(a->LocalPosition().x, 0.5f, 1e-3f);
    run.Seconds(0.6);
    EXPECT_EQ(a->LocalPosition().x, 0.0f);

    Node* c = scene().CreateNode("c");
    bool second = false;
    // The callback starts another tween while the first is completing. The two take 0.4 s
    // together, leaving 0.05 s of the wait for the handover.
    tween::LocalMove(*c, {1, 0, 0}, 0.2f).OnComplete([&] {
        tween::Scale(*c, 2.0f, 0.2f).OnComplete([&] { second = true; });
    });
    run.Seconds(0.45);
    EXPECT_TRUE(second);
    EXPECT_EQ(c->LocalScale(), glm::vec3(2.0f));
}

// Lerping to e = 1 can land one float step off the target; a finished or completed-on-kill tween
// must hold its exact end value whatever the values, ease, duration and loops.
TEST_F(EngineTest, RandomTweensFinishOnTheirExactEndValues) {
    // The fixed seed makes a failing batch repeatable.
    std::mt19937 rng(20261224);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f), unit(0.0f, 1.0f), length(0.05f, 0.7f);
    const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBack, Ease::InOutSine};
    struct Case {
        Node* node;
        Image* image;
        glm::vec3 start, end;
        float alphaStart, alphaEnd;
        bool backAtStart, killed;
    };
    for (int batch = 0; batch < 5; ++batch) {
        std::vector<Case> cases;
        for (int i = 0; i < 400; ++i) {
            Case c{};
            c.node = scene().CreateNode("n");
            c.image = c.node->AddComponent<Image>();
            c.start = {value(rng), value(rng), value(rng)};
            c.end = {value(rng), value(rng), value(rng)};
            c.alphaStart = unit(rng);
            c.alphaEnd = unit(rng);
            c.node->SetLocalPosition(c.start);
            c.node->SetLocalScale(c.start);
            c.image->color.a = c.alphaStart;
            const Ease ease = eases[rng() % std::size(eases)];
            const int loops = 1 + int(rng() % 3);
            const LoopType type = rng() % 2 ? LoopType::Yoyo : LoopType::Restart;
            // An even number of yoyo loops ends where it began: 2 loops finish at start, 1 or 3 at
            // end.
            c.backAtStart = type == LoopType::Yoyo && loops % 2 == 0;
            const float d = length(rng);
            Tween& move = (i % 2 ? tween::Move(*c.node, c.end, d) : tween::LocalMove(*c.node, c.end, d));
            Tween& scale = tween::Scale(*c.node, c.end, d);
            Tween& fade = tween::Fade(*c.image, c.alphaEnd, d);
            // The three references are used after all the tweens have been created, so creating
            // one must not move those made earlier.
            for (Tween* t : {&move, &scale, &fade}) t->SetEase(ease).SetLoops(loops, type);
            c.killed = i % 5 == 0;
            if (c.killed) {
                run.Frames(int(rng() % 3));
                // The fade's target is the image, not the node, so it needs its own kill call.
                // With zero frames run, this also completes tweens that have never been updated.
                engine.tweens.KillTweensOf(c.node, true);
                engine.tweens.KillTweensOf(c.image, true);
            }
            cases.push_back(c);
        }
        // The longest tween takes 3 loops of 0.7 s, which is 2.1 s.
        run.Seconds(2.2);
        int off = 0;
        for (const Case& c : cases) {
            const glm::vec3 want = c.backAtStart ? c.start : c.end;
            const float alpha = c.backAtStart ? c.alphaStart : c.alphaEnd;
            if (c.node->LocalPosition() != want || c.node->LocalScale() != want || c.image->color.a != alpha)
                ++off;
        }
        EXPECT_EQ(off, 0) << "batch " << batch;
        for (const Case& c : cases) engine.Destroy(c.node);
        run.Frame();
    }
}

}  // namespace
}  // namespace sn::test
