#pragma once
#include "engine/adsdk/FullScreenAd.h"

namespace sn {

// What the network says the viewer earned; the game pays its own reward and reads neither field.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// A full-screen ad the viewer earns a reward by watching to the end.
class RewardedAd : public FullScreenAd {
  public:
    RewardedAd(AdNetwork& network, std::string unitId, uint64_t id)
        : FullScreenAd(network, AdFormat::Rewarded, std::move(unitId), id) {}

    AdEvent<const Reward&> OnUserEarnedReward;
};

}  // namespace sn
