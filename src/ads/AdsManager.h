#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "ads/AdType.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace sn {

class AdMobManager;

// The ad facade, alive for the whole run: it remembers the purpose of the rewarded ad asked for,
// has the adapter show it, pays the purpose once when the ad is watched to the end, tells the
// scene interfaces whether a rewarded ad is ready, and pauses the music while an ad shows.
//
// For the features:
//   - Ask: AdMiddleware::_adMiddleware->ShowRewardAd(AdType::Prop).
//   - Get paid: rewardHandlers[int(AdType::Prop)] is the one handler of that purpose, set up by
//     content when the scene is built; it runs on the main loop, at most once per watched ad.
//   - Readiness: on scene start apply IsLoaded(), then AddRefreshAdBtn(*this, handler); call
//     RemoveRefreshAdBtn(*this) before leaving the scene. Reports may repeat the same value.
//   - Banner: AdMobManager::instance->ShowBanner().
class AdsManager : public Behaviour {
  public:
    static AdsManager* instance;

    // Configured: the adapter (on the same node when content builds it).
    AdMobManager* adMob = nullptr;
    // Configured: one reward handler per AdType, by its value.
    std::array<std::function<void()>, 5> rewardHandlers;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    bool IsLoaded() const { return isLoaded; }
    bool BannerIsLoaded() const { return bannerIsLoaded; }

    void AddRefreshAdBtn(Behaviour& subscriber, std::function<void(bool)> handler);
    void RemoveRefreshAdBtn(Behaviour& subscriber);
    size_t RefreshAdBtnCount() const;

    void ShowRewardedAd(AdType type);
    void ShowInterstitialAd();
    bool InterstitialAdIsLoad() const;
    void ShowAdBtn();

    // The adapter's reports, on the main loop. adId names the rewarded ad object the report is
    // about: a reward belongs to the ad that earned it.
    void HandleLoaded();
    void HandleFailedToLoad();
    void HandleOpen(uint64_t adId);
    void HandleShowResult(uint64_t adId);
    void HandleRewardedAdClosed(uint64_t adId);
    void HandleInterstitialAdOpen();
    void HandleInterstitialAdClosed();
    void HandleBannerAdLoad();

    // Reports that reached the facade off the main loop (each also logged): always 0 when the
    // adapter does its job.
    static int OffMainLoopCalls();

  private:
    // One rewarded ad shown for a purpose: paid at most once, whatever order its reports come in.
    struct Shown {
        uint64_t adId = 0;
        AdType purpose = AdType::Sign;
        bool earned = false;
        bool closed = false;
        bool paid = false;
    };
    struct Subscriber {
        Weak<Behaviour> owner;
        std::function<void(bool)> handler;
    };
    Shown* FindShown(uint64_t adId);
    void Pay(Shown& shown);
    void RaiseRefreshAdBtn();
    void PauseMusic();
    void ResumeMusic();
    void CheckMainLoop(const char* what) const;

    bool isFinish = false;
    bool isLoaded = false;
    bool bannerIsLoaded = false;
    AdType adType = AdType::Sign;
    float t = 0.0f;
    bool temp = false;
    std::vector<Subscriber> refreshAdBtn_;
    std::deque<Shown> shown_;
    std::thread::id mainThread_;
};

}  // namespace sn
