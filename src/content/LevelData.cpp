#include "content/LevelData.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sn::content {

LevelParse ParseLevel(const std::string& text, LevelData& out) {
    using nlohmann::json;
    json j = json::parse(text, nullptr, false);
    auto fail = [](std::string why) { return LevelParse{false, std::move(why)}; };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto intField = [&](const char* name, int& to, int lo, int hi) -> bool {
        if (!j.contains(name) || !j[name].is_number_integer()) return false;
        long long v = j[name].get<long long>();
        if (v < lo || v > hi) return false;
        to = int(v);
        return true;
    };
    LevelData d;
    if (!intField("level", d.level, 1, 100000)) return fail("\"level\" must be a positive whole number");
    if (!intField("layerNum", d.layerNum, 1, 8)) return fail("\"layerNum\" must be 1 to 8");
    if (!intField("winNum", d.winNum, 1, 64)) return fail("\"winNum\" must be 1 to 64");
    if (!intField("rows", d.rows, 1, 8)) return fail("\"rows\" must be 1 to 8");
    if (!j.contains("point") || !j["point"].is_array()) return fail("\"point\" must be a list of numbers");
    for (auto& p : j["point"]) {
        if (!p.is_number()) return fail("\"point\" must be a list of numbers");
        d.point.push_back(p.get<float>());
    }
    if (int(d.point.size()) != d.rows)
        return fail(fmt::format("\"point\" has {} entries for {} rows", d.point.size(), d.rows));
    if (!j.contains("floors") || !j["floors"].is_array() || j["floors"].empty() || j["floors"].size() > 20)
        return fail("\"floors\" must be a list of 1 to 20 floors");
    int pieces = 0;
    for (auto& f : j["floors"]) {
        if (!f.is_array()) return fail("each floor must be a list of colour tags");
        if (int(f.size()) > d.layerNum)
            return fail(fmt::format("a floor holds {} pieces, more than {}", f.size(), d.layerNum));
        std::vector<std::string> floor;
        for (auto& t : f) {
            if (!t.is_string() || t.get<std::string>().empty()) return fail("a colour tag must be a name");
            floor.push_back(t.get<std::string>());
        }
        pieces += int(floor.size());
        d.floors.push_back(std::move(floor));
    }
    if (pieces == 0) return fail("the board has no pieces");
    if (j.contains("hand")) {
        auto& h = j["hand"];
        if (!h.is_array() || h.size() != 3 || !h[0].is_number() || !h[1].is_number() || !h[2].is_number())
            return fail("\"hand\" must be three numbers");
        d.hand = std::array<float, 3>{h[0].get<float>(), h[1].get<float>(), h[2].get<float>()};
    }
    out = std::move(d);
    return {true, {}};
}

std::optional<LevelData> LoadLevelFile(const std::string& dir, int n) {
    const std::string path = fmt::format("{}/{}.json", dir, n);
    std::ifstream in(path);
    if (!in) {
        LogWarnF("level file {} is missing", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    LevelData d;
    LevelParse p = ParseLevel(text.str(), d);
    if (!p.ok) {
        LogWarnF("level file {}: {}", path, p.error);
        return std::nullopt;
    }
    if (d.level != n) LogWarnF("level file {} says it is level {}", path, d.level);
    return d;
}

float FloorManagerZ(int floors, int rows) {
    int rowCount = rows <= 0 ? 1 : (floors + rows - 1) / rows;
    return -1.15f + 1.25f * float(rowCount - 1);
}

float RowZ(int row) {
    return -2.0f * float(row);
}

}  // namespace sn::content
