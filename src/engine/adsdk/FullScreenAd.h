#pragma once
#include "engine/adsdk/Ad.h"

namespace sn {

// An ad that covers the game while it shows: an interstitial or a rewarded ad. Each object is
// shown at most once; a new one is made for the next ad.
class FullScreenAd : public Ad {
  public:
    // True when the ad can be shown.
    bool IsLoaded() const;
    // Shows the ad if it is loaded; its opening and closing arrive as notifications.
    void Show();

    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

  protected:
    using Ad::Ad;
};

// A full-screen ad between moments of play.
class InterstitialAd : public FullScreenAd {
  public:
    InterstitialAd(AdNetwork& network, std::string unitId, uint64_t id)
        : FullScreenAd(network, AdFormat::Interstitial, std::move(unitId), id) {}
};

}  // namespace sn
