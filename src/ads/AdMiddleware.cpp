/*
 * Passes ad requests on to the manager that serves each kind, and copes with a manager that does
 * not exist.
 */
#include "ads/AdMiddleware.h"

#include "ads/AdMobManager.h"
#include "ads/AdsManager.h"
#include "engine/core/Log.h"

namespace sn {

AdMiddleware* AdMiddleware::_adMiddleware = nullptr;

void AdMiddleware::OnCreated() {
    _adMiddleware = this;
}

void AdMiddleware::OnDestroyed() {
    // A newer instance may already have registered itself, and its pointer must survive this one's
    // destruction.
    if (_adMiddleware == this) _adMiddleware = nullptr;
}

void AdMiddleware::ShowRewardAd(AdType adType) {
    if (AdsManager::instance)
        AdsManager::instance->ShowRewardedAd(adType);
    else
        LogMissing("AdMiddleware::ShowRewardAd", "the ad manager (AdsManager)");
}

void AdMiddleware::ShowInterstitialAd() {
    if (AdMobManager::instance) AdMobManager::instance->ShowInterstitialAd();
}

// Asks the manager behind reward ads, not the interstitial one; false without it.
bool AdMiddleware::AdIsLoaded() {
    return AdsManager::instance && AdsManager::instance->IsLoaded();
}

}  // namespace sn
