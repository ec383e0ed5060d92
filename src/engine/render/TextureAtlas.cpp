#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sn {

void TextureAtlas::Clear() {
    pages_.clear();
    places_.clear();
}

bool TextureAtlas::Load(const std::string& path) {
    Clear();
    std::ifstream in(path);
    if (!in) return false;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    auto fail = [&](const std::string& why) {
        LogWarnF("{}: {}; every picture is drawn from its own texture", path, why);
        Clear();
        return false;
    };
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array())
        return fail("not an atlas layout (a \"pages\" list)");
    for (const auto& p : doc["pages"]) {
        if (!p.is_object() || !p.value("name", nlohmann::json()).is_string() || !p.contains("pictures") ||
            !p["pictures"].is_object())
            return fail("a page without a name or pictures");
        const std::string name = p["name"].get<std::string>();
        Page page;
        page.width = p.value("width", 0);
        page.height = p.value("height", 0);
        page.gutter = p.value("gutter", 0);
        if (page.width <= 0 || page.height <= 0 || page.width > 8192 || page.height > 8192 || page.gutter < 0)
            return fail(fmt::format("page \"{}\" has no sensible size", name));
        for (const auto& [picture, r] : p["pictures"].items()) {
            if (!r.is_array() || r.size() != 4 ||
                !std::all_of(r.begin(), r.end(), [](auto& v) { return v.is_number_integer(); }))
                return fail(fmt::format("picture \"{}\" has no [left, top, width, height]", picture));
            const glm::ivec4 px{r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
            if (px.x < page.gutter || px.y < page.gutter || px.z <= 0 || px.w <= 0 ||
                px.x + px.z + page.gutter > page.width || px.y + px.w + page.gutter > page.height)
                return fail(fmt::format("picture \"{}\" does not fit its page", picture));
            if (places_.count(picture)) return fail(fmt::format("picture \"{}\" is placed twice", picture));
            const glm::vec2 size{float(page.width), float(page.height)};
            places_[picture] = {
                name,
                px,
                {float(px.x) / size.x, float(px.y) / size.y, float(px.z) / size.x, float(px.w) / size.y}};
            page.pictures.push_back(picture);
        }
        pages_[name] = std::move(page);
    }
    return true;
}

const TextureAtlas::Place* TextureAtlas::Find(const std::string& texture) const {
    if (places_.empty()) return nullptr;
    auto it = places_.find(texture);
    return it == places_.end() ? nullptr : &it->second;
}

glm::vec4 TextureAtlas::OnPage(const Place& place, const glm::vec4& uv) {
    const glm::vec4& r = place.uvRect;
    return {r.x + uv.x * r.z, r.y + uv.y * r.w, uv.z * r.z, uv.w * r.w};
}

Bitmap TextureAtlas::Compose(const std::string& name, const std::string& root) {
    auto it = pages_.find(name);
    if (it == pages_.end()) return Bitmap();
    const Page& page = it->second;
    Bitmap out(page.width, page.height);
    const int g = page.gutter;
    for (const std::string& picture : page.pictures) {
        auto place = places_.find(picture);
        if (place == places_.end()) continue;
        const glm::ivec4 px = place->second.pixels;
        Bitmap b;
        std::string error;
        if (!b.Load(root + "/" + picture + ".png", &error) || b.width != px.z || b.height != px.w) {
            LogWarnF("atlas \"{}\": picture \"{}\" {}; drawn from its own texture", name, picture,
                     b.Empty() ? error : fmt::format("is {}x{}, not {}x{}", b.width, b.height, px.z, px.w));
            places_.erase(place);
            continue;
        }
        for (int y = -g; y < px.w + g; ++y) {
            const uint8_t* from = &b.pixels[size_t(std::clamp(y, 0, px.w - 1)) * size_t(px.z) * 4];
            uint8_t* row = &out.pixels[(size_t(px.y + y) * size_t(out.width) + size_t(px.x)) * 4];
            std::copy_n(from, size_t(px.z) * 4, row);
            for (int x = 1; x <= g; ++x) {
                std::copy_n(from, 4, row - x * 4);
                std::copy_n(from + (px.z - 1) * 4, 4, row + (px.z - 1 + x) * 4);
            }
        }
    }
    return out;
}

}  // namespace sn
