#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdUnits.h"
#include "engine/scene/Component.h"
#include "engine/sched/Routine.h"

namespace sn {

class AdNetwork;
class BannerView;
class InterstitialAd;
class RewardedAd;

// The only class that talks to the ad network: one banner, one interstitial and one rewarded ad
// object, the unit of each (production or the network's test unit, by DataManager's adIsRelease),
// reloads after a close, the retry of a failed rewarded load, and the network's notifications
// carried onto the main loop before they reach the facade.
class AdMobManager : public Behaviour {
  public:
    static AdMobManager* instance;

    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;

    // Configured: the network (the engine's when none is set) and the production units.
    AdNetwork* network = nullptr;
    AdUnits productionUnits;

    void OnCreated() override;
    void OnDestroyed() override;

    // Once, by the facade when it starts.
    void Init();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitialAd();
    bool InterstitialIsLoaded() const;
    // Shows the rewarded ad if it is loaded; returns its object's id, 0 when nothing was shown.
    uint64_t ShowRewardedAd();

    void RequestBannerAd();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();

    // The notifications, on the main loop; id names the ad object each is about.
    void HandleInitCompleteAction();
    void HandleBannerAdLoad(uint64_t id);
    void HandleInterstitialAdOpen(uint64_t id);
    void HandleInterstitialAdClosed(uint64_t id);
    void HandleLoaded(uint64_t id);
    void HandleFailedToLoad(uint64_t id);
    void HandleOpen(uint64_t id);
    void HandleShowResult(uint64_t id);
    void HandleRewardedAdClosed(uint64_t id);

  private:
    AdNetwork& Network();
    bool IsRelease() const;
    // A notification handler for the network's thread: it only hands the work to the main loop,
    // where it runs if this adapter is still alive.
    std::function<void()> OnMainLoop(void (AdMobManager::*handler)(uint64_t), uint64_t id);
    Routine RewardIsLoad();

    bool initialised_ = false;
};

}  // namespace sn
