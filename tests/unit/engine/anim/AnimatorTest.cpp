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

}  // namespace
}  // namespace sn::test
