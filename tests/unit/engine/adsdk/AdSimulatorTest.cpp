/*
 * Tests the simulated ad network in three layers: the parser of its fault settings, the
 * notifications it sends, and the overlay it draws over the game. The fixture installs a simulator
 * with short, fixed timings, and its ad handlers append each event to a shared list. Tests advance
 * simulated time with the runner, act on the ad and compare that list with the expected order.
 * Notifications may come from another thread, so the list is written under a mutex.
 */
#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/adsdk/AdOverlay.h"
#include "engine/adsdk/AdSimulator.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace sn {
namespace {

// The first half sets every key to a value and reads each field back. The second half feeds
// malformed texts, each of which must fail with a reason that fits on one line.
TEST(AdKnobsTest, ParsesEveryKeyAndRejectsWhatItDoesNotKnow) {
    AdKnobs k;
    std::string error;
    ASSERT_TRUE(
        ParseAdKnobs("fill=0.25,latency=2,offline=1,fail=3,reward=after-close,close=twice,thread=main,"
                     "watch=skip,countdown=1.5",
                     k, error))
        << error;
    EXPECT_DOUBLE_EQ(k.fill, 0.25);
    EXPECT_DOUBLE_EQ(k.latency, 2.0);
    EXPECT_TRUE(k.offline);
    EXPECT_EQ(k.fail, 3);
    EXPECT_EQ(k.reward, AdKnobs::RewardTiming::AfterClose);
    EXPECT_TRUE(k.closeTwice);
    EXPECT_EQ(k.thread, AdKnobs::Thread::Main);
    EXPECT_EQ(k.watch, AdKnobs::Viewer::Skip);
    // Set because the text named the watch key; the value alone could not tell an explicit choice
    // from a default.
    EXPECT_TRUE(k.watchSet);
    EXPECT_DOUBLE_EQ(k.countdown, 1.5);

    // Covers out-of-range numbers, empty and non-numeric values, a fraction where a count is
    // needed, unknown words and keys, a key without a value, a trailing comma and an empty text.
    for (const char* bad : {"fill=2", "fill=-0.1", "fill=", "latency=x", "offline=yes", "fail=-1", "fail=1.5",
                            "reward=sometimes", "close=thrice", "thread=gpu", "watch=half", "colour=red",
                            "fill", "fill=1,", ""}) {
        AdKnobs untouched;
        std::string why;
        EXPECT_FALSE(ParseAdKnobs(bad, untouched, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
        EXPECT_EQ(why.find('\n'), std::string::npos) << bad;
    }
}

// The network on its own, seen from its notifications: where they come from and in what order.
struct AdSimulatorTest : ::testing::Test {
    Engine engine;
    HeadlessRunner run{engine};
    AdSimulator* sim = nullptr;
    std::vector<std::string> seen;
    std::mutex seenMutex;
    // Filled together with seen under the same lock, so entry i is the thread that delivered event
    // i until a test clears seen alone.
    std::vector<std::thread::id> threads;

    void SetUp() override {
        engine.scenes.Register(0, "Main", [](Scene&) {});
        engine.scenes.LoadNow(0);
        AdKnobs k;
        // The waits in the tests are built on these two numbers: 0.6 s passes the load latency,
        // and anything over 2 s of showing passes the countdown.
        k.latency = 0.5;
        k.countdown = 2.0;
        auto owned = std::make_unique<AdSimulator>(engine, k);
        // The raw pointer is taken before the move; from then on the engine owns the simulator.
        sim = owned.get();
        engine.SetAdNetwork(std::move(owned));
    }
    void Note(const std::string& what) {
        std::lock_guard<std::mutex> lock(seenMutex);
        seen.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
    // Creates an ad with every notification wired to Note, but does not load it. The handlers
    // capture the fixture, and a failure is recorded along with its message.
    std::shared_ptr<RewardedAd> Rewarded() {
        auto ad = sim->CreateRewarded(sim->TestUnitId(AdFormat::Rewarded));
        ad->OnAdLoaded.Add([this] { Note("loaded"); });
        ad->OnAdFailedToLoad.Add([this](const AdError& e) { Note("failed:" + e.message); });
        ad->OnAdOpening.Add([this] { Note("opening"); });
        ad->OnUserEarnedReward.Add([this](const Reward&) { Note("reward"); });
        ad->OnAdClosed.Add([this] { Note("closed"); });
        return ad;
    }
    // A rewarded ad loaded (past its latency) and shown.
    std::shared_ptr<RewardedAd> Shown() {
        auto ad = Rewarded();
        ad->LoadAd({});
        // Just past the 0.5 s latency. If the load failed, Show is still called, and the fault
        // cases expect no further event from it.
        run.Seconds(0.6);
        ad->Show();
        return ad;
    }
    // The overlay sits in the persistent scene, apart from the game's own scene, on the node
    // "AdNetwork".
    AdOverlay* Overlay() { return engine.scenes.Persistent().Find("AdNetwork")->GetComponent<AdOverlay>(); }
};

TEST_F(AdSimulatorTest, AWatchedRewardedAdLoadsOpensRewardsAndClosesFromAnotherThread) {
    auto ad = Rewarded();
    ad->LoadAd({});
    // The checks bracket the 0.5 s latency: at 0.4 s nothing has arrived, at 0.6 s the ad is
    // loaded.
    run.Seconds(0.4);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(seen.empty());
    run.Seconds(0.2);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(sim->IsShowing());
    EXPECT_TRUE(engine.input.Modal());
    // Longer than the 2 s countdown, so the default viewer earns the reward and the ad closes
    // without any call from the test.
    run.Seconds(2.2);
    EXPECT_FALSE(sim->IsShowing());
    EXPECT_FALSE(engine.input.Modal());
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
    // Shown once: the object cannot be shown again.
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdSimulatorTest, ThePlayerCanSkipBeforeTheCountdownButCloseOnlyAfterIt) {
    // With the Player viewer the ad stays up until Skip or Close is called, which lets the test
    // choose the moment.
    sim->Knobs().watch = AdKnobs::Viewer::Player;
    auto ad = Shown();
    run.Seconds(1.0);
    sim->Close();  // the countdown is still running
    EXPECT_TRUE(sim->IsShowing());
    // About 1 s of the 2 s countdown is left, so the refused Close has neither ended nor shortened
    // it.
    EXPECT_GT(sim->CountdownLeft(), 0.5);
    sim->Skip();
    run.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdSimulatorTest, FaultKnobsShapeTheNotifications) {
    struct Case {
        const char* knobs;
        std::vector<std::string> expected;
    };
    // fail=N counts the run's rewarded loads, so it comes first.
    const std::vector<Case> cases = {
        {"fail=1", {"failed:internal error"}},
        {"fill=0", {"failed:no fill"}},
        {"offline=1", {"failed:network unreachable"}},
        {"reward=after-close", {"loaded", "opening", "closed", "reward"}},
        {"reward=twice", {"loaded", "opening", "reward", "reward", "closed"}},
        {"reward=never", {"loaded", "opening", "closed"}},
        {"close=twice", {"loaded", "opening", "reward", "closed", "closed"}},
        {"watch=skip", {"loaded", "opening", "closed"}},
        // The skipping viewer leaves before a short countdown ends, so still without a reward.
        {"watch=skip,countdown=0.5", {"loaded", "opening", "closed"}},
    };
    // Each case begins from the same two timings, and the parser changes just the keys it is
    // given. "watch=skip,countdown=0.5" therefore replaces the 2 s countdown but keeps the 0.5 s
    // latency.
    for (const Case& c : cases) {
        std::string error;
        AdKnobs k;
        k.latency = 0.5;
        k.countdown = 2.0;
        ASSERT_TRUE(ParseAdKnobs(c.knobs, k, error)) << error;
        sim->Knobs() = k;
        seen.clear();
        auto ad = Shown();
        // Leaves room for the 2 s countdown and for the events that follow it, including a late
        // reward or a second close.
        run.Seconds(2.5);
        EXPECT_EQ(seen, c.expected) << c.knobs;
        // Ends this ad so that it cannot add events to the next case's list.
        ad->Destroy();
    }
    sim->Knobs() = AdKnobs{};
    EXPECT_EQ(sim->InternetReachability(), Reachability::ViaLocalAreaNetwork);
    sim->Knobs().offline = true;
    EXPECT_EQ(sim->InternetReachability(), Reachability::NotReachable);
}

TEST_F(AdSimulatorTest, MainThreadDeliveryAndInitialisation) {
    sim->Knobs().thread = AdKnobs::Thread::Main;
    bool initialised = false;
    sim->Initialize([&](const InitializationStatus&) { initialised = true; });
    auto ad = Rewarded();
    ad->LoadAd({});
    run.Seconds(0.6);
    EXPECT_TRUE(initialised);
    // The ad is loaded but not shown, so "loaded" is the single event noted; the initialisation
    // callback sets its own flag and does not go through Note.
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
}

TEST_F(AdSimulatorTest, ADestroyedAdDeliversNothingMore) {
    auto ad = Shown();
    // Destroying the ad mid-show must also take down the screen and give up modal input at once,
    // before another frame runs.
    ad->Destroy();
    EXPECT_FALSE(sim->IsShowing());
    EXPECT_FALSE(engine.input.Modal());
    // Well past the 2 s countdown, so a reward or close still pending would have shown up by now.
    run.Seconds(3.0);
    // The opening may already be on its way from the network's thread when the ad is destroyed, as
    // with a real network; what must never come is a reward or a close for an ad that is gone.
    std::lock_guard<std::mutex> lock(seenMutex);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "loaded");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "reward"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "closed"), 0);
    EXPECT_LE(seen.size(), 2u);
}

// What the game under the overlay would see of the pointer.
struct PointerWatch : Behaviour {
    // Counts the frames in which the game's input reports a press, which catches a leaked tap even
    // when no button is hit.
    int pressed = 0;
    void OnFrame() override { pressed += GetEngine().input.Pressed() ? 1 : 0; }
};

// The middle of a node's screen rectangle, for tapping it. The rectangle is read at the time of
// the call, so the layout must be up to date.
glm::vec2 Centre(Node* n) {
    glm::vec2 lo, hi;
    EXPECT_TRUE(n->GetComponent<UiRect>()->ScreenRect(lo, hi));
    return (lo + hi) * 0.5f;
}

TEST_F(AdSimulatorTest, TheOverlayTakesEveryTapAndOnlyItsButtonsEndTheAd) {
    Node* ui = engine.scenes.Active()->CreateNode("GameCanvas");
    ui->AddComponent<Canvas>();
    Node* under = ui->CreateChild("Under");
    // The button fills the whole canvas, so a tap that got through the overlay at any point would
    // raise gameClicks.
    under->AddComponent<UiRect>()->Stretch();
    under->AddComponent<Image>();
    int gameClicks = 0;
    under->AddComponent<Button>()->AddListener([&] { ++gameClicks; });
    auto* watch = ui->AddComponent<PointerWatch>();
    const glm::vec2 middle(540.0f, 960.0f);

    sim->Knobs().watch = AdKnobs::Viewer::Player;
    auto ad = Shown();
    run.Frame();
    AdOverlay* overlay = Overlay();
    ASSERT_TRUE(overlay->Screen()->ActiveInHierarchy());
    EXPECT_FALSE(overlay->CloseButton()->ActiveInHierarchy());
    // Only about a frame of the 2 s countdown has passed, and the text still reads 2.
    EXPECT_EQ(overlay->CountdownText()->text, "Reward in 2 s");
    run.Tap(middle);
    run.Frame();
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(watch->pressed, 0);
    EXPECT_TRUE(sim->IsShowing());
    run.Tap(Centre(overlay->SkipButton()));
    run.Frame();
    EXPECT_FALSE(sim->IsShowing());
    EXPECT_FALSE(overlay->Screen()->ActiveInHierarchy());
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "closed"}));

    seen.clear();
    // A notch on top and a home indicator below: the backdrop still covers everything, the
    // buttons stand clear of both.
    engine.screen.safeInsets = {40.0f, 120.0f, 30.0f, 68.0f};
    auto next = Shown();
    // Just past the 2 s countdown, when the close button takes the place of the skip button.
    run.Seconds(2.1);
    ASSERT_TRUE(overlay->CloseButton()->ActiveInHierarchy());
    EXPECT_FALSE(overlay->SkipButton()->ActiveInHierarchy());
    EXPECT_EQ(overlay->CountdownText()->text, "Reward earned");
    glm::vec2 lo, hi;
    ASSERT_TRUE(overlay->Screen()->GetComponent<UiRect>()->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.y - lo.y, 1920.0f, 1.0f);
    ASSERT_TRUE(overlay->CloseButton()->GetComponent<UiRect>()->ScreenRect(lo, hi));
    // Screen y grows upwards, so the top inset of 120 lowers the highest allowed edge to 1800, and
    // the right inset of 30 puts the rightmost one at 1050. The extra 0.5 allows for rounding.
    EXPECT_LE(hi.y, 1920.0f - 120.0f + 0.5f);
    EXPECT_LE(hi.x, 1080.0f - 30.0f + 0.5f);
    run.Tap(Centre(overlay->CloseButton()));
    engine.screen.safeInsets = {};
    run.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    EXPECT_EQ(gameClicks, 0);
    // Once the ad is gone the game has the pointer again.
    run.Tap(middle);
    run.Frame();
    EXPECT_EQ(gameClicks, 1);
    // One tap counts as one pressed frame, so the earlier taps on the overlay left no trace here
    // either.
    EXPECT_EQ(watch->pressed, 1);
}

// Follows one banner through screen shapes, hiding, a covering ad and destruction. A frame is run
// after each change before the overlay is read, since its nodes are brought up to date by frames.
TEST_F(AdSimulatorTest, ALoadedBannerIsAStripAlongTheBottomUntilHidden) {
    auto banner =
        sim->CreateBanner(sim->TestUnitId(AdFormat::Banner), AdSize::SmartBanner, AdPosition::Bottom);
    banner->LoadAd({});
    run.Seconds(0.6);
    AdOverlay* overlay = Overlay();
    ASSERT_TRUE(overlay->Banner()->ActiveInHierarchy());
    glm::vec2 lo, hi;
    ASSERT_TRUE(overlay->Banner()->GetComponent<UiRect>()->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.x, 0.0f, 1.0f);
    EXPECT_NEAR(hi.x, 1080.0f, 1.0f);
    EXPECT_NEAR(lo.y, 0.0f, 1.0f);
    // 1080 points wide, at a pixel per point, is a tablet: the 90-point banner.
    EXPECT_NEAR(hi.y - lo.y, 90.0f, 1.0f);
    // A phone's home indicator and a notch on its side: the strip stands on the safe area.
    engine.screen.safeInsets = {40.0f, 0.0f, 30.0f, 68.0f};
    run.Frame();
    ASSERT_TRUE(overlay->Banner()->GetComponent<UiRect>()->ScreenRect(lo, hi));
    // Insets are left, top, right, bottom: the strip runs from 40 to 1080 - 30 = 1050 and starts
    // 68 above the bottom edge, with its height unchanged.
    EXPECT_NEAR(lo.x, 40.0f, 1.0f);
    EXPECT_NEAR(hi.x, 1050.0f, 1.0f);
    EXPECT_NEAR(lo.y, 68.0f, 1.0f);
    EXPECT_NEAR(hi.y - lo.y, 90.0f, 1.0f);
    engine.screen.safeInsets = {};
    // A phone on its side, 844 by 390 points: the low banner, so the game keeps its height.
    engine.screen.width = 844;
    engine.screen.height = 390;
    run.Frame();
    ASSERT_TRUE(overlay->Banner()->GetComponent<UiRect>()->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.y - lo.y, 32.0f, 1.0f);
    // Back to the portrait size before the visibility checks.
    engine.screen.width = 1080;
    engine.screen.height = 1920;
    banner->Hide();
    run.Frame();
    EXPECT_FALSE(overlay->Banner()->ActiveInHierarchy());
    banner->Show();
    run.Frame();
    EXPECT_TRUE(overlay->Banner()->ActiveInHierarchy());
    // A full-screen ad covers it while it shows.
    sim->Knobs().watch = AdKnobs::Viewer::Player;
    auto ad = Shown();
    run.Frame();
    // The banner was not hidden by the game, so it has to come back by itself once the ad is
    // skipped.
    EXPECT_FALSE(sim->BannerVisible());
    EXPECT_FALSE(overlay->Banner()->ActiveInHierarchy());
    sim->Skip();
    run.Frame();
    EXPECT_TRUE(overlay->Banner()->ActiveInHierarchy());
    banner->Destroy();
    run.Frame();
    EXPECT_FALSE(overlay->Banner()->ActiveInHierarchy());
}

}  // namespace
}  // namespace sn
