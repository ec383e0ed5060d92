/*
 * Runs the ad facade and its adapter against a simulated ad network and checks who is paid, when
 * ads are loaded again, and what happens to music and time scale. A World builds an engine with
 * three alike scenes; its knobs decide how the network behaves, such as the order of reward and
 * close. Tests start a scene, wait for an ad, show it and run frames until its reports have
 * arrived. Payments are counted per purpose in World's handlers, which Start installs.
 */
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "ads/AdMiddleware.h"
#include "ads/AdMobManager.h"
#include "ads/AdsManager.h"
#include "content/AdContent.h"
#include "engine/Engine.h"
#include "engine/adsdk/AdSimulator.h"
#include "engine/adsdk/RewardedAd.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "services/AudioManager.h"
#include "support/MissingLines.h"

namespace sn {
namespace {

// A scene interface stand-in: it subscribes to readiness when its scene starts, as the real ones do.
struct ReadinessListener : Behaviour {
    std::vector<bool> reports;
    void OnSceneStart() override {
        AdsManager::instance->AddRefreshAdBtn(*this, [this](bool ready) { reports.push_back(ready); });
    }
    void OnDestroyed() override {
        // The manager may already be gone when the scene is torn down.
        if (AdsManager::instance) AdsManager::instance->RemoveRefreshAdBtn(*this);
    }
};

// One run of the game's three scenes with the facade, the adapter and the simulated network,
// its reward handlers counting what each purpose is paid.
struct World {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    HeadlessRunner run{*engine};
    // Owned by the engine once handed over; kept here to read counts and change knobs.
    AdSimulator* sim = nullptr;
    std::array<int, 5> paid{};

    explicit World(const std::string& knobs) {
        engine->SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>()),
                          std::make_unique<SaveStore>(std::make_unique<MemoryBackend>()));
        engine->app.assetsDir = test::BuildPath("assets");
        AdKnobs k;
        // Set before the knobs are parsed, so a test's text can override these short times.
        k.latency = 0.5;
        k.countdown = 2.0;
        std::string error;
        if (!knobs.empty()) {
            EXPECT_TRUE(ParseAdKnobs(knobs, k, error)) << error;
        }
        auto owned = std::make_unique<AdSimulator>(*engine, k);
        sim = owned.get();
        engine->SetAdNetwork(std::move(owned));
        const char* names[] = {"Load", "Build", "Game"};
        for (int i = 0; i < 3; ++i)
            engine->scenes.Register(i, names[i], [](Scene& s) {
                s.CreateNode("AudioManager")->AddComponent<AudioManager>();
                content::AddAds(s);
                s.CreateNode("Interface")->AddComponent<ReadinessListener>();
            });
    }
    // Shut down here, while the members are still alive: the reward handlers point back into this
    // object.
    ~World() { engine->Shutdown(); }

    void Start(const char* scene) {
        ASSERT_TRUE(engine->scenes.LoadNow(scene));
        run.Frame();
        ASSERT_NE(AdsManager::instance, nullptr);
        // Done after the scene has loaded, since the manager does not exist before. Each handler
        // captures its own index, so a payment to the wrong purpose lands in another counter.
        for (size_t i = 0; i < paid.size(); ++i)
            AdsManager::instance->rewardHandlers[i] = [this, i] { ++paid[i]; };
    }
    AdsManager& ads() { return *AdsManager::instance; }
    ReadinessListener& listener() {
        return *engine->scenes.Active()->Find("Interface")->GetComponent<ReadinessListener>();
    }
    // Runs until a rewarded ad is ready, at most the given seconds.
    bool WaitReady(double seconds) {
        // Steps in sixtieths of a second and stops as soon as an ad is ready.
        for (double t = 0; t < seconds && !ads().IsLoaded(); t += 1.0 / 60.0) run.Frame();
        return ads().IsLoaded();
    }
    int TotalPaid() const { return paid[0] + paid[1] + paid[2] + paid[3] + paid[4]; }
};

TEST(AdsManagerTest, EachWatchedAdPaysItsPurposeExactlyOnceWhateverTheOrderOfTheReports) {
    struct Case {
        const char* name;
        const char* knobs;
        bool ready;         // a rewarded ad becomes ready
        int paid;           // payments for the one ad asked for
        const char* after;  // knobs for a second ad, watched after the first; "" for none
        int paidAfter;
    };
    const Case cases[] = {
        {"reward then close", "", true, 1, "", 0},
        {"close then reward", "reward=after-close", true, 1, "", 0},
        {"reward twice then close", "reward=twice", true, 1, "", 0},
        {"close twice", "close=twice", true, 1, "", 0},
        {"close without reward after a paid close", "", true, 1, "reward=never", 0},
        {"a late reward pays its own ad, not the next", "reward=after-close", true, 1, "reward=never", 0},
        {"skipped", "watch=skip", true, 0, "", 0},
        {"no fill", "fill=0", false, 0, "", 0},
        {"offline", "offline=1", false, 0, "", 0},
        {"load failure then retry", "fail=1", true, 1, "", 0},
        {"callbacks on the main thread", "thread=main", true, 1, "", 0},
    };
    for (const Case& c : cases) {
        // Eleven cases by five purposes make 55 separate worlds, so no ad or payment carries over.
        for (int purpose = 0; purpose < 5; ++purpose) {
            SCOPED_TRACE(std::string(c.name) + ", purpose " + std::to_string(purpose));
            // The counter is static and outlives each world, so the difference is checked and not
            // the value.
            const int offMainBefore = AdsManager::OffMainLoopCalls();
            World w(c.knobs);
            w.Start("Game");
            // A failed first load is retried after about 5 s of frames.
            ASSERT_EQ(w.WaitReady(8.0), c.ready);
            AdMiddleware::_adMiddleware->ShowRewardAd(AdType(purpose));
            // Showing uses the ad up at once; it cannot be shown twice.
            EXPECT_FALSE(w.ads().IsLoaded());
            // Covers the two-second countdown and the reports that come after the close.
            w.run.Seconds(4.0);
            EXPECT_EQ(w.paid[size_t(purpose)], c.paid);
            // The total catches a payment made to some other purpose.
            EXPECT_EQ(w.TotalPaid(), c.paid);
            // An empty text starts with the terminating zero, so cases with no second ad skip this
            // part.
            if (*c.after) {
                std::string error;
                // Changes the running simulator, so the second ad behaves differently from the
                // first within the same world.
                ASSERT_TRUE(ParseAdKnobs(c.after, w.sim->Knobs(), error));
                ASSERT_TRUE(w.WaitReady(2.0));
                // Takes the next purpose, with 4 going round to 0. The second ad never rewards, so
                // a total of 2 would mean the first reward was paid again.
                AdMiddleware::_adMiddleware->ShowRewardAd(AdType((purpose + 1) % 5));
                w.run.Seconds(4.0);
                EXPECT_EQ(w.TotalPaid(), c.paid + c.paidAfter);
            }
            EXPECT_EQ(AdsManager::OffMainLoopCalls(), offMainBefore);
            if (c.ready && w.sim->Knobs().thread == AdKnobs::Thread::Worker) {
                // The last report came from another thread, while the count above shows that no
                // call was handled off the main loop. Together they prove the handover between
                // threads.
                EXPECT_NE(w.sim->LastDeliveryThread(), std::this_thread::get_id());
            }
        }
    }
}

// A watched ad whose purpose no scene handles pays nothing, and says so: the test fails on the line
// unless it holds it.
TEST(AdsManagerTest, AWatchedAdWithNoHandlerForItsPurposeIsLoggedByName) {
    World w("");
    w.Start("Game");
    // Start fills in all five handlers, so this one is taken away afterwards.
    AdsManager::instance->rewardHandlers[size_t(AdType::Win)] = nullptr;
    ASSERT_TRUE(w.WaitReady(8.0));
    // Held from here on, so a missing line during the start or the load still fails the test.
    test::ExpectMissingLines missing;
    AdMiddleware::_adMiddleware->ShowRewardAd(AdType::Win);
    w.run.Seconds(4.0);
    EXPECT_EQ(w.TotalPaid(), 0);
    ASSERT_EQ(missing.Lines().size(), 1u);
    EXPECT_NE(missing.Lines()[0].find("reward handler"), std::string::npos) << missing.Lines()[0];
}

TEST(AdsManagerTest, AnOfflineLoadFailureIsNeverRetried) {
    World w("offline=1");
    w.Start("Game");
    // A failed load is otherwise retried after about 5 s, so 20 s would have shown several more
    // loads.
    w.run.Seconds(20.0);
    EXPECT_EQ(w.sim->LoadsStarted(AdFormat::Rewarded), 1);
    EXPECT_FALSE(w.ads().IsLoaded());
    ASSERT_FALSE(w.listener().reports.empty());
    EXPECT_FALSE(w.listener().reports.back());
}

TEST(AdsManagerTest, ClosingARewardedAdAlwaysRequestsANewOneAndTheUnitsFollowAdIsRelease) {
    World w("watch=skip");
    w.Start("Game");
    ASSERT_TRUE(w.WaitReady(2.0));
    EXPECT_EQ(AdMobManager::instance->rewardedAd->UnitId(), w.sim->TestUnitId(AdFormat::Rewarded));
    AdMiddleware::_adMiddleware->ShowRewardAd(AdType::Prop);
    w.run.Seconds(2.0);
    // The first load came with the start and the second from the close, although the ad was
    // skipped and paid nothing.
    EXPECT_EQ(w.sim->LoadsStarted(AdFormat::Rewarded), 2);
    EXPECT_EQ(w.TotalPaid(), 0);
    // The production units come from the settings file.
    AdMobManager::instance->productionUnits = AdUnits{"b", "i", "r"};
    AdMobManager::instance->RequestAndLoadRewardedAd();
    // Production ids are now present, yet the new ad still carries the test id: having them is not
    // enough to switch over.
    EXPECT_EQ(AdMobManager::instance->rewardedAd->UnitId(), w.sim->TestUnitId(AdFormat::Rewarded));
}

TEST(AdsManagerTest, ReadinessReachesTheInterfacesOfBuildAndGameButNotFromShowAdBtnInLoad) {
    for (const char* scene : {"Load", "Build", "Game"}) {
        SCOPED_TRACE(scene);
        World w("");
        w.Start(scene);
        auto& reports = w.listener().reports;
        ASSERT_TRUE(w.WaitReady(2.0));
        // Leaves time for the frame tick to pass its report on.
        w.run.Frames(2);
        // Build and Game hear it from ShowAdBtn and again from the frame tick; Load only from the
        // frame tick.
        EXPECT_EQ(reports.size(), std::string(scene) == "Load" ? 1u : 2u);
        for (bool r : reports) EXPECT_TRUE(r);
    }
}

TEST(AdsManagerTest, TheMusicPausesWhileAnAdShowsAndResumesWhereItWas) {
    World w("");
    w.Start("Game");
    AudioPlayer& music = *AudioManager::Instance->MusicPlayer;
    ASSERT_TRUE(music.IsPlaying());
    ASSERT_TRUE(w.WaitReady(2.0));
    // Well away from the start, so a track that began again from 0 would be noticed.
    music.SetPosition(3.25);
    AdMiddleware::_adMiddleware->ShowRewardAd(AdType::Win);
    w.run.Frames(3);
    EXPECT_FALSE(music.IsPlaying());
    w.run.Seconds(3.0);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(music.Position(), 3.25, 0.05);
    EXPECT_EQ(w.paid[size_t(AdType::Win)], 1);

    // With "Voice" off the music stays off after the ad.
    w.engine->Prefs().SetInt("Voice", 0);
    // The closed ad was replaced by a new one, which has to load before the second showing.
    ASSERT_TRUE(w.WaitReady(2.0));
    AdMiddleware::_adMiddleware->ShowRewardAd(AdType::Win);
    w.run.Seconds(3.0);
    EXPECT_FALSE(music.IsPlaying());
}

TEST(AdsManagerTest, AfterAnInterstitialClosesTheTimeScaleIsOne) {
    World w("");
    w.Start("Game");
    w.run.Seconds(1.0);
    ASSERT_TRUE(w.ads().InterstitialAdIsLoad());
    // Stands for a paused game; closing the ad must set the scale to 1, not back to the 0 it
    // found.
    w.engine->time.SetTimeScale(0.0);
    AdMiddleware::_adMiddleware->ShowInterstitialAd();
    w.run.Seconds(3.0);
    EXPECT_DOUBLE_EQ(w.engine->time.TimeScale(), 1.0);
    // The one loaded at the start and its replacement after the close.
    EXPECT_EQ(w.sim->LoadsStarted(AdFormat::Interstitial), 2);
    EXPECT_EQ(w.TotalPaid(), 0);
}

}  // namespace
}  // namespace sn
