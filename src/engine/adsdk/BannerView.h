#pragma once
#include "engine/adsdk/Ad.h"

namespace sn {

// The smart banner: as wide as the screen, 50 or 90 points high by the screen's height.
enum class AdSize { SmartBanner };
enum class AdPosition { Top, Bottom };

// A banner strip. Once loaded it is shown unless hidden.
class BannerView : public Ad {
  public:
    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position, uint64_t id)
        : Ad(network, AdFormat::Banner, std::move(unitId), id), size_(size), position_(position) {}

    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    void Show();
    void Hide();

  private:
    AdSize size_;
    AdPosition position_;
};

}  // namespace sn
