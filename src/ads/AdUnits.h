#pragma once
#include <string>

namespace sn {

// The production ad unit of each format, from the settings file (assets/ads.json). A format
// without one is served from the network's test unit.
struct AdUnits {
    std::string banner;
    std::string interstitial;
    std::string rewarded;

    // Reads {"banner": ..., "interstitial": ..., "rewarded": ...}; a missing or garbled file or
    // field is logged once and left empty.
    static AdUnits Load(const std::string& path);
};

}  // namespace sn
