#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/MoveableLineRenderer.h"
#include "effects/Rotate.h"
#include "effects/TestScript.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "unit/engine/Fixture.h"

namespace sn::test {
namespace {

// A trail on a node of its own, with a line template like the scenes' one (drawing switched off,
// so the trail has to switch it on).
struct TrailTest : EngineTest {
    Node* mover = nullptr;
    MoveableLineRenderer* trail = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        engine.templates.Register("Line", [](Engine& e) {
            auto n = std::make_unique<Node>(e, "Line");
            n->AddComponent<LineRenderer>()->enabled = false;
            return n;
        });
        mover = scene().CreateNode("Mover");
        trail = mover->AddComponent<MoveableLineRenderer>();
        trail->LineRendererPrefab = engine.templates.Find("Line");
    }
    void Calm(float lifeTime) {
        trail->Height = 0.0f;
        trail->LifeTime = lifeTime;
    }
    glm::vec3 At(int slot) const { return trail->Slot(slot)->Position; }
    float Age(int slot) const { return trail->Slot(slot)->TimeAlive(engine.time.GameTime()); }
};

TEST_F(TrailTest, ARestingNodeKeepsItsTwoPointsUntilTheyExpireAndGetsTwoNewInThatFrame) {
    Calm(0.3f);
    mover->SetPosition({1.0f, 2.0f, 3.0f});
    run.Frame();
    ASSERT_NE(trail->Line(), nullptr);
    EXPECT_TRUE(trail->Line()->enabled);
    EXPECT_EQ(trail->Line()->GetNode().Parent(), mover);
    int renewals = 0;
    float lastAge = Age(1);
    for (int i = 0; i < 30; ++i) {
        run.Frame();
        ASSERT_EQ(trail->PointsCount(), 2);
        EXPECT_EQ(At(0), glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(At(1), glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_LT(Age(1), 0.3f);
        if (Age(1) < lastAge) ++renewals;
        lastAge = Age(1);
    }
    EXPECT_EQ(renewals, 1);  // 0.5 s of frames: one lifetime of 0.3 s ran out
    EXPECT_EQ(trail->Line()->PositionCount(), 2);
}

TEST_F(TrailTest, PointsStayWhereTheyWereDroppedAndTheLineFollowsThemNewestFirst) {
    Calm(100.0f);
    trail->Gravity = 0.0f;
    for (int i = 0; i < 8; ++i) {
        mover->SetPosition({0.5f * float(i), 0.0f, 0.0f});
        run.Frame();
    }
    // Moving 0.5 a frame, a point is added once the node is more than 1.0 from the second newest:
    // at 1.5 and 2.0, not at 2.5 (1.0 from 1.5), then at 3.0 and 3.5.
    const std::vector<float> xs = {3.5f, 3.0f, 2.0f, 1.5f, 0.0f, 0.0f};
    ASSERT_EQ(trail->PointsCount(), int(xs.size()));
    const LineRenderer& line = *trail->Line();
    ASSERT_EQ(line.PositionCount(), int(xs.size()));
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_EQ(At(int(i)), glm::vec3(xs[i], 0.0f, 0.0f)) << "slot " << i;
        EXPECT_EQ(line.GetPosition(int(i)), At(int(i)));
    }
}

TEST_F(TrailTest, GravityPullsEveryPointDownOncePerFrame) {
    Calm(100.0f);
    trail->Gravity = 0.25f;
    run.Frame();
    EXPECT_FLOAT_EQ(At(0).y, -0.25f);
    run.Frame();
    EXPECT_FLOAT_EQ(At(1).y, -0.5f);
}

TEST_F(TrailTest, NoiseMovesEachPointAtMostHalfHeightPerAxisAndAddsPointsToAStillNode) {
    trail->LifeTime = 100.0f;  // Height and the other settings at their defaults
    run.Frame();
    for (int frame = 0; frame < 200 && trail->PointsCount() == 2; ++frame) {
        const glm::vec3 before = At(1);
        run.Frame();
        if (trail->PointsCount() != 2) break;
        const glm::vec3 step = glm::abs(At(1) - before);
        EXPECT_LE(std::max({step.x, step.y, step.z}), 0.5f + 1e-5f);
    }
    EXPECT_GT(trail->PointsCount(), 2) << "the drift never took the second point 1 away";
    EXPECT_EQ(mover->Position(), glm::vec3(0.0f));
}

TEST_F(TrailTest, TheHundredAndFirstPointGrowsTheArrayByFifty) {
    Calm(100.0f);
    run.Frame();
    EXPECT_EQ(trail->Capacity(), 100);
    float x = 0.0f;
    while (trail->PointsCount() < 100) {
        x += 2.0f;
        mover->SetPosition({x, 0.0f, 0.0f});
        run.Frame();
    }
    EXPECT_EQ(trail->Capacity(), 100);
    mover->SetPosition({x + 2.0f, 0.0f, 0.0f});
    run.Frame();
    EXPECT_EQ(trail->PointsCount(), 101);
    EXPECT_EQ(trail->Capacity(), 150);
    EXPECT_EQ(At(0).x, x + 2.0f);
    EXPECT_EQ(At(100).x, 0.0f);
}

TEST_F(TrailTest, WhenOnlyTheNewestPointIsLeftItIsTheReference) {
    Calm(0.3f);
    run.Frame();
    mover->SetPosition({2.0f, 0.0f, 0.0f});
    run.Frame();  // one insert: the newest at x = 2, the two first ones older
    ASSERT_EQ(trail->PointsCount(), 3);
    int alone = 0;
    for (int i = 0; i < 30; ++i) {
        run.Frame();
        ASSERT_GE(trail->PointsCount(), 1);
        alone += trail->PointsCount() == 1;
        EXPECT_EQ(trail->Line()->PositionCount(), trail->PointsCount());
    }
    // Standing on the newest point adds nothing while it is the only one; it expires about a frame
    // after the older two (the stamps are single floats), and two fresh points follow.
    EXPECT_GE(alone, 1);
    EXPECT_LE(alone, 2);
    EXPECT_EQ(trail->PointsCount(), 2);
    EXPECT_EQ(At(0), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(EngineTest, ATrailWithoutItsLineTemplateSaysSoOnceAndKeepsCounting) {
    std::vector<std::string> warnings;
    SetLogSink([&](LogLevel level, std::string_view m) {
        if (level != LogLevel::Info) warnings.emplace_back(m);
    });
    auto* trail = scene().CreateNode("Bare")->AddComponent<MoveableLineRenderer>();
    run.Frames(5);
    SetLogSink({});
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(trail->Line(), nullptr);
    EXPECT_EQ(trail->PointsCount(), 2);
}

TEST_F(EngineTest, RotateSwingsToItsEndAnglesAndBackEveryTwoSeconds) {
    Node* n = scene().CreateNode("Shine");
    n->AddComponent<Rotate>()->endv = {0.0f, 0.0f, 90.0f};
    run.Frame();
    run.Seconds(2.0);
    const glm::quat end(glm::radians(glm::vec3(0.0f, 0.0f, 90.0f)));
    EXPECT_GT(std::abs(glm::dot(n->LocalRotation(), end)), 0.999f);
    run.Seconds(2.0);
    EXPECT_GT(std::abs(glm::dot(n->LocalRotation(), glm::quat(1, 0, 0, 0))), 0.999f);
    run.Seconds(1.0);
    EXPECT_NEAR(glm::degrees(glm::angle(n->LocalRotation())), 45.0f, 3.0f);  // an even pace, forever
}

TEST_F(EngineTest, TestScriptRemovesItsNodeWhenTheSceneStarts) {
    scene().CreateNode("Dev")->AddComponent<TestScript>();
    run.Frame();
    EXPECT_EQ(scene().Find("Dev"), nullptr);
}

}  // namespace
}  // namespace sn::test
