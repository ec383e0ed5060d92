#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/adsdk/AdEvent.h"

namespace sn {

class AdNetwork;

enum class AdFormat { Banner, Interstitial, Rewarded };

// An ad request; the game builds it with no options.
struct AdRequest {};

// Why a load failed. The game only learns that it failed.
struct AdError {
    int code = 0;
    std::string message;
};

// One advertisement object of the network, made by AdNetwork for one ad unit. Its notifications
// arrive on the network's delivery thread, not on the main loop.
class Ad : public std::enable_shared_from_this<Ad> {
  public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    // Unique for the run: tells one ad object's notifications from another's.
    uint64_t Id() const { return id_; }
    AdFormat Format() const { return format_; }
    const std::string& UnitId() const { return unitId_; }

    // Starts loading; the outcome arrives as OnAdLoaded or OnAdFailedToLoad.
    void LoadAd(const AdRequest& request);
    // Nothing more is shown or delivered for this object.
    void Destroy();
    // Read by the delivery thread: a destroyed object's notifications are dropped.
    bool Destroyed() const { return destroyed_.load(); }

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;

  protected:
    Ad(AdNetwork& network, AdFormat format, std::string unitId, uint64_t id)
        : network_(network), format_(format), unitId_(std::move(unitId)), id_(id) {}
    AdNetwork& network_;

  private:
    AdFormat format_;
    std::string unitId_;
    uint64_t id_;
    std::atomic<bool> destroyed_{false};
};

}  // namespace sn
