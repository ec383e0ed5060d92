/*
 * Runs the game from its loading screen and checks how one scene gives way to the next. Changes
 * are started by tapping play or by calling the loader, then frames are run while the active
 * scene, the cover and the loader's LoadAble flag are watched. LoadAble goes false when a change
 * begins and true when its transition is over. Times are read from the real clock, which also runs
 * at time scale zero.
 */
#include <string>

#include "ShellFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "services/SceneLoader.h"
#include "services/Transition.h"

namespace sn::test {
namespace {

TEST_F(ShellTest, TheLoadingBarFillsToOneHundredPercentAndTheHomeFollowsTwoSecondsLater) {
    Start();
    ASSERT_EQ(Active(), "Load");
    run.Frame();
    Text* percent = Find("Canvas/Safe/Percent")->GetComponent<Text>();
    Image* bar = Find("Canvas/Safe/Bar/Fill")->GetComponent<Image>();
    // Negative until 100% is first shown; the moment is recorded once and not moved by later
    // frames.
    double fullAt = -1.0;
    int lastShown = -1;
    while (Active() == "Load" && engine.time.RealTime() < 10.0) {
        const int shown = std::stoi(percent->text);
        EXPECT_LE(shown, 100);
        EXPECT_GE(shown, lastShown);  // the bar never runs back
        EXPECT_EQ(percent->text, std::to_string(shown) + "%");
        lastShown = shown;
        if (shown == 100 && fullAt < 0.0) {
            fullAt = engine.time.RealTime();
            EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
        }
        run.Frame();
    }
    ASSERT_EQ(Active(), "Build");
    ASSERT_GE(fullAt, 0.0);
    EXPECT_NEAR(engine.time.RealTime() - fullAt, 2.0, 0.1);
}

TEST_F(ShellTest, TwoQuickTapsOnPlayMakeOneSceneChangeCoveredByTheTransition) {
    Start();
    ASSERT_TRUE(RunUntil("Build"));
    run.Frame();
    TapPlay();
    // The second tap must fall inside the running change, or the test would prove nothing.
    ASSERT_FALSE(SceneLoader::instance->LoadAble);
    TapPlay();
    Node* cover = SceneLoader::instance->currentTransition->GetNode().Find("Cover");
    ASSERT_NE(cover, nullptr);
    bool covered = false;
    while (Active() != "Game" && engine.time.RealTime() < 10.0) {
        // Remembered once seen, as the cover fades again later. The small margin below 1 allows
        // for rounding in the fade.
        covered = covered || (cover->ActiveInHierarchy() && cover->GetComponent<Image>()->color.a > 0.99f);
        run.Frame();
    }
    ASSERT_EQ(Active(), "Game");
    EXPECT_TRUE(covered);  // the screen was fully covered before the game showed
    // The scene object is compared, not its name: a second change to the same scene would still be
    // called "Game".
    Scene* game = engine.scenes.Active();
    run.Seconds(3.0);
    EXPECT_EQ(engine.scenes.Active(), game);  // the second tap changed nothing
    EXPECT_TRUE(SceneLoader::instance->LoadAble);
    EXPECT_FALSE(cover->ActiveInHierarchy());
}

TEST_F(ShellTest, TheTransitionPlaysOnAtTimeScaleZero) {
    Start();
    ASSERT_TRUE(RunUntil("Build"));
    engine.time.SetTimeScale(0.0f);
    const double asked = engine.time.RealTime();
    SceneLoader::instance->LoadScene("Game", nullptr);
    ASSERT_TRUE(RunUntil("Game", 3.0));
    while (!SceneLoader::instance->LoadAble && engine.time.RealTime() < asked + 3.0) run.Frame();
    EXPECT_TRUE(SceneLoader::instance->LoadAble);
    EXPECT_LT(engine.time.RealTime() - asked, 2.0);
}

TEST_F(ShellTest, ATransitionGivenToLoadSceneCoversThatAndLaterChanges) {
    Start();
    ASSERT_TRUE(RunUntil("Build"));
    SceneLoader& loader = *SceneLoader::instance;
    // Created in the persistent scene, so the transition outlives the scenes it covers.
    Node* other = engine.scenes.Persistent().CreateNode("Other");
    auto* anim = other->AddComponent<Animator>();
    int starts = 0;
    anim->AddState("Idle", {0.01f, false, {}});
    // Counts the plays of this state by its first call, at time 0.
    anim->AddState("Cover", {0.2f, false, [&](float t) { starts += t == 0.0f; }});
    anim->AddState("Uncover", {0.2f, false, {}});
    anim->AddTrigger("Start", "Cover");
    anim->AddTrigger("End", "Uncover");
    auto* mine = other->AddComponent<Transition>();
    loader.LoadScene("Game", mine);
    ASSERT_TRUE(RunUntil("Game"));
    while (!loader.LoadAble) run.Frame();
    // No transition is given this time, so the one from the first change must be used again. The
    // wait above is needed because a request is ignored while LoadAble is false.
    loader.LoadScene("Build", nullptr);
    ASSERT_TRUE(RunUntil("Build"));
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(loader.currentTransition.get(), mine);
}

}  // namespace
}  // namespace sn::test
