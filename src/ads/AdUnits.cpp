/*
 * Reads the ad unit ids from a JSON file, turning a missing file, bad JSON or a bad field into a
 * warning and an empty id instead of an error.
 */
#include "ads/AdUnits.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace sn {

AdUnits AdUnits::Load(const std::string& path) {
    AdUnits units;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        LogWarnF("{}: no ad unit settings; every ad uses the network's test units", path);
        return units;
    }
    // With exceptions turned off, a parse failure gives a discarded value, which is_object()
    // rejects along with arrays and plain values.
    const nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!j.is_object()) {
        LogWarnF("{}: not a JSON object; every ad uses the network's test units", path);
        return units;
    }
    // Each field is judged alone: a number under "banner" leaves just that one empty.
    auto field = [&](const char* name, std::string& out) {
        auto it = j.find(name);
        if (it != j.end() && it->is_string() && !it->get<std::string>().empty())
            out = it->get<std::string>();
        else
            LogWarnF("{}: \"{}\" is not a unit id; that format uses the network's test unit", path, name);
    };
    field("banner", units.banner);
    field("interstitial", units.interstitial);
    field("rewarded", units.rewarded);
    return units;
}

}  // namespace sn
