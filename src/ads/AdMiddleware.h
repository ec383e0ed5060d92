#pragma once
#include "ads/AdType.h"
#include "engine/scene/Component.h"

namespace sn {

// The thin entry game code asks for ads through: AdMiddleware::_adMiddleware->ShowRewardAd(type).
// A rewarded ad that is not ready shows nothing and pays nothing; the buttons learn readiness from
// the facade's RefreshAdBtn event (AdsManager::AddRefreshAdBtn).
class AdMiddleware : public Behaviour {
  public:
    static AdMiddleware* _adMiddleware;

    void OnCreated() override;
    void OnDestroyed() override;

    // Shows a rewarded ad for that purpose; when it is watched to the end the purpose's reward
    // handler (AdsManager::rewardHandlers) runs once.
    void ShowRewardAd(AdType adType);
    void ShowInterstitialAd();
    bool AdIsLoaded();
};

}  // namespace sn
