#include "engine/anim/Animator.h"
#include "engine/core/Noise.h"
#include "unit/engine/Fixture.h"

namespace sn::test {
namespace {

TEST_F(EngineTest, TriggersSwitchStatesAtOnceAndRealTimeAnimatorsIgnoreTimeScale) {
    auto* anim = scene().CreateNode("Transition")->AddComponent<Animator>();
    float cover = 0.0f;
    anim->realTime = true;
    anim->AddState("Idle", {1.0f, false, nullptr});
    anim->AddState("Start", {0.5f, false, [&](float t) { cover = t; }});
    anim->AddState("End", {0.5f, false, [&](float t) { cover = 1.0f - t; }});
    anim->AddTrigger("Start", "Start");
    anim->AddTrigger("End", "End");
    run.Frame();
    EXPECT_EQ(anim->CurrentState(), "Idle");
    engine.time.SetTimeScale(0.0);
    anim->SetTrigger("Start");
    EXPECT_EQ(anim->CurrentState(), "Start");
    EXPECT_LT(anim->NormalizedTime(), 1.0f);
    run.Seconds(0.25);
    EXPECT_NEAR(cover, 0.5f, 0.02f);
    run.Seconds(0.25);
    EXPECT_GE(anim->NormalizedTime(), 1.0f);
    EXPECT_EQ(cover, 1.0f);
    anim->SetTrigger("Missing");  // a log line, nothing else
    EXPECT_EQ(anim->CurrentState(), "Start");
}

TEST(Noise, IsSmoothBoundedAndRepeatable) {
    float prev = PerlinNoise(0.0f, 0.3f);
    for (int i = 1; i < 200; ++i) {
        float n = PerlinNoise(float(i) * 0.01f, 0.3f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
        EXPECT_LT(std::abs(n - prev), 0.05f);
        prev = n;
    }
    EXPECT_EQ(PerlinNoise(3.7f, 1.2f), PerlinNoise(3.7f, 1.2f));
}

// Values of the reference algorithm (the permutation chained twice, a gradient picked by a switch),
// on both sides of zero and past the 256 period, which the lattice table must give exactly.
TEST(Noise, GivesTheReferenceValues) {
    const struct {
        float x, y, noise;
    } cases[] = {
        {0.3f, 0.7f, 0.344680965f},      {3.7f, 1.2f, 0.503300309f},    {-5.25f, 2.5f, 0.288818359f},
        {-0.4f, -130.6f, 0.446051657f},  {255.6f, 0.45f, 0.571105778f}, {300.1f, -17.8f, 0.517425776f},
        {1000.3f, 511.9f, 0.530029833f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PerlinNoise(c.x, c.y), c.noise) << c.x << ", " << c.y;
}

}  // namespace
}  // namespace sn::test
