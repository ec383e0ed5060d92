/*
 * Loads and shows the banner, interstitial and rewarded ads and passes the network's reports about
 * them to AdsManager. A request picks a unit, creates a fresh ad object, hooks its events through
 * OnMainLoop and only then loads it. Events carry the id of the ad that raised them, so a handler
 * can tell the current ad from a replaced one. Closing an interstitial or rewarded ad leads to the
 * next request, and a failed rewarded load may lead to a delayed one.
 */
#include "ads/AdMobManager.h"

#include "ads/AdsManager.h"
#include "engine/Engine.h"
#include "engine/adsdk/AdNetwork.h"
#include "services/DataManager.h"

namespace sn {

AdMobManager* AdMobManager::instance = nullptr;

void AdMobManager::OnCreated() {
    // A copy in a later scene goes with its node; the adapter in use stays the instance.
    if (GetNode().PendingDestroy()) return;
    instance = this;
}

void AdMobManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

AdNetwork& AdMobManager::Network() {
    if (!network) network = &GetEngine().Ads();
    return *network;
}

// Without a DataManager the answer is false, so the requests fall back to test units.
bool AdMobManager::IsRelease() const {
    return DataManager::instance && DataManager::instance->adIsRelease;
}

// The outer function may run on the network's thread, so it uses only captured values and never
// the adapter itself. The weak reference is resolved inside the queued function, because an
// adapter looked up earlier could be gone by the time its handler runs. The network is held by
// plain pointer and must outlive these callbacks.
std::function<void()> AdMobManager::OnMainLoop(void (AdMobManager::*handler)(uint64_t), uint64_t id) {
    AdNetwork* net = &Network();
    Weak<AdMobManager> self(this);
    return [net, self, handler, id] {
        net->RunOnMainLoop([self, handler, id] {
            if (AdMobManager* m = self.get()) (m->*handler)(id);
        });
    };
}

void AdMobManager::Init() {
    if (initialised_) return;
    initialised_ = true;
    AdNetwork* net = &Network();
    Weak<AdMobManager> self(this);
    net->Initialize([net, self](const InitializationStatus&) {
        net->RunOnMainLoop([self] {
            if (AdMobManager* m = self.get()) m->HandleInitCompleteAction();
        });
    });
    // These two do not wait for the initialisation to complete; the banner does, through
    // HandleInitCompleteAction.
    RequestAndLoadRewardedAd();
    RequestAndLoadInterstitialAd();
}

void AdMobManager::HandleInitCompleteAction() {
    RequestBannerAd();
}

void AdMobManager::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void AdMobManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdMobManager::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

bool AdMobManager::InterstitialIsLoaded() const {
    return interstitialAd && interstitialAd->IsLoaded();
}

uint64_t AdMobManager::ShowRewardedAd() {
    if (!rewardedAd || !rewardedAd->IsLoaded()) return 0;
    rewardedAd->Show();
    return rewardedAd->Id();
}

void AdMobManager::RequestBannerAd() {
    AdNetwork& net = Network();
    // Release alone is not enough for a production unit: with an empty banner unit the test unit
    // is still used.
    const std::string unit = IsRelease() && !productionUnits.banner.empty()
                                 ? productionUnits.banner
                                 : net.TestUnitId(AdFormat::Banner);
    // Destroyed explicitly, because another holder of the shared pointer could keep the old view
    // alive after it is replaced.
    if (bannerView) bannerView->Destroy();
    bannerView = net.CreateBanner(unit, AdSize::SmartBanner, AdPosition::Bottom);
    bannerView->OnAdLoaded.Add(OnMainLoop(&AdMobManager::HandleBannerAdLoad, bannerView->Id()));
    bannerView->LoadAd(AdRequest{});
}

void AdMobManager::RequestAndLoadInterstitialAd() {
    AdNetwork& net = Network();
    const std::string unit = IsRelease() && !productionUnits.interstitial.empty()
                                 ? productionUnits.interstitial
                                 : net.TestUnitId(AdFormat::Interstitial);
    // Replacing the object changes the current id, so late reports of the previous interstitial
    // fail the handlers' id checks.
    interstitialAd = net.CreateInterstitial(unit);
    const uint64_t id = interstitialAd->Id();
    interstitialAd->OnAdOpening.Add(OnMainLoop(&AdMobManager::HandleInterstitialAdOpen, id));
    interstitialAd->OnAdClosed.Add(OnMainLoop(&AdMobManager::HandleInterstitialAdClosed, id));
    interstitialAd->LoadAd(AdRequest{});
}

void AdMobManager::RequestAndLoadRewardedAd() {
    AdNetwork& net = Network();
    const std::string unit = IsRelease() && !productionUnits.rewarded.empty()
                                 ? productionUnits.rewarded
                                 : net.TestUnitId(AdFormat::Rewarded);
    rewardedAd = net.CreateRewarded(unit);
    const uint64_t id = rewardedAd->Id();
    // Handlers are attached before LoadAd, so a load that finishes at once is still reported.
    rewardedAd->OnAdLoaded.Add(OnMainLoop(&AdMobManager::HandleLoaded, id));
    auto failed = OnMainLoop(&AdMobManager::HandleFailedToLoad, id);
    rewardedAd->OnAdFailedToLoad.Add([failed](const AdError&) { failed(); });
    rewardedAd->OnAdOpening.Add(OnMainLoop(&AdMobManager::HandleOpen, id));
    auto earned = OnMainLoop(&AdMobManager::HandleShowResult, id);
    rewardedAd->OnUserEarnedReward.Add([earned](const Reward&) { earned(); });
    rewardedAd->OnAdClosed.Add(OnMainLoop(&AdMobManager::HandleRewardedAdClosed, id));
    rewardedAd->LoadAd(AdRequest{});
}

void AdMobManager::HandleBannerAdLoad(uint64_t id) {
    if (!bannerView || bannerView->Id() != id) return;
    if (AdsManager::instance) AdsManager::instance->HandleBannerAdLoad();
}

void AdMobManager::HandleInterstitialAdOpen(uint64_t id) {
    if (!interstitialAd || interstitialAd->Id() != id) return;
    if (AdsManager::instance) AdsManager::instance->HandleInterstitialAdOpen();
}

void AdMobManager::HandleInterstitialAdClosed(uint64_t id) {
    // A second close of an ad already replaced is not another close.
    if (!interstitialAd || interstitialAd->Id() != id) return;
    if (AdsManager::instance) AdsManager::instance->HandleInterstitialAdClosed();
    RequestAndLoadInterstitialAd();
}

void AdMobManager::HandleLoaded(uint64_t id) {
    if (!rewardedAd || rewardedAd->Id() != id) return;
    if (AdsManager::instance) AdsManager::instance->HandleLoaded();
}

// A retry starts only over a carrier or local network connection. The facade is told in either
// case, so its readiness goes false.
void AdMobManager::HandleFailedToLoad(uint64_t id) {
    if (!rewardedAd || rewardedAd->Id() != id) return;
    const Reachability reach = Network().InternetReachability();
    if (reach == Reachability::ViaCarrierDataNetwork || reach == Reachability::ViaLocalAreaNetwork)
        StartRoutine(RewardIsLoad());
    if (AdsManager::instance) AdsManager::instance->HandleFailedToLoad();
}

// Adds up frame times and requests again once they reach 5 seconds. With steady frames of 0.5 the
// tenth pass brings counter to 5.0, waits that frame out and then requests.
Routine AdMobManager::RewardIsLoad() {
    float counter = 0.0f;
    for (;;) {
        const float frame = GetEngine().time.DeltaTime();
        counter += frame;
        co_await Wait(frame);
        if (counter >= 5.0f) {
            RequestAndLoadRewardedAd();
            co_return;
        }
    }
}

void AdMobManager::HandleOpen(uint64_t id) {
    if (AdsManager::instance) AdsManager::instance->HandleOpen(id);
}

void AdMobManager::HandleShowResult(uint64_t id) {
    // The facade keeps the reward with the ad that earned it, even one already replaced.
    if (AdsManager::instance) AdsManager::instance->HandleShowResult(id);
}

void AdMobManager::HandleRewardedAdClosed(uint64_t id) {
    // Worked out before the facade is told, because paying the reward runs content code that could
    // replace rewardedAd.
    const bool current = rewardedAd && rewardedAd->Id() == id;
    if (AdsManager::instance) AdsManager::instance->HandleRewardedAdClosed(id);
    // A repeated close of a replaced ad must not throw away the one now loading or ready.
    if (current) RequestAndLoadRewardedAd();
}

}  // namespace sn
