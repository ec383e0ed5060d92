/*
 * Makes the three kinds of ad object and forwards their calls to the network that made them, which
 * keeps the loading and showing state; each new object takes the next id and is tracked before the
 * caller receives it.
 */
#include "engine/adsdk/AdNetwork.h"

namespace sn {

std::shared_ptr<BannerView> AdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                    AdPosition position) {
    auto ad = std::make_shared<BannerView>(*this, unitId, size, position, nextId_++);
    Track(ad);
    return ad;
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& unitId) {
    auto ad = std::make_shared<InterstitialAd>(*this, unitId, nextId_++);
    Track(ad);
    return ad;
}

std::shared_ptr<RewardedAd> AdNetwork::CreateRewarded(const std::string& unitId) {
    auto ad = std::make_shared<RewardedAd>(*this, unitId, nextId_++);
    Track(ad);
    return ad;
}

void Ad::LoadAd(const AdRequest& /*request*/) {
    network_.Load(*this);
}

void Ad::Destroy() {
    // The exchange lets only the first call through, and the flag is already set when the network
    // drops the object.
    if (destroyed_.exchange(true)) return;
    network_.Destroy(*this);
}

void BannerView::Show() {
    network_.SetBannerShown(*this, true);
}

void BannerView::Hide() {
    network_.SetBannerShown(*this, false);
}

bool FullScreenAd::IsLoaded() const {
    return network_.IsLoaded(*this);
}

void FullScreenAd::Show() {
    network_.Show(*this);
}

}  // namespace sn
