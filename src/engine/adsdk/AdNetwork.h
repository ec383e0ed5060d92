#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/adsdk/BannerView.h"
#include "engine/adsdk/RewardedAd.h"

namespace sn {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

struct InitializationStatus {
    bool ready = true;
};

// The mobile ad network as the game uses it: initialisation, the three kinds of ad object,
// running an action on the main loop, and the device's reachability. Ad objects deliver their
// notifications on the network's own thread; RunOnMainLoop brings work back.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // onComplete is called (on the delivery thread) once initialisation has finished.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // The action runs on the main loop at a later frame. Safe from any thread.
    virtual void RunOnMainLoop(std::function<void()> action) = 0;
    virtual Reachability InternetReachability() const = 0;
    // The unit the network publishes for testing each format: it always serves test ads.
    virtual std::string TestUnitId(AdFormat format) const = 0;

    // Ad objects are made and used on the main loop.
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId);

  protected:
    friend class Ad;
    friend class BannerView;
    friend class FullScreenAd;
    // Called when an object is made, so the network can track it.
    virtual void Track(const std::shared_ptr<Ad>& ad) = 0;
    virtual void Load(Ad& ad) = 0;
    virtual void Destroy(Ad& ad) = 0;
    virtual void SetBannerShown(BannerView& banner, bool shown) = 0;
    virtual bool IsLoaded(const FullScreenAd& ad) const = 0;
    virtual void Show(FullScreenAd& ad) = 0;

  private:
    uint64_t nextId_ = 1;
};

}  // namespace sn
