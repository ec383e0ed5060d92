/*
 * Maps picture names to rectangles on shared texture pages and prepares their pixels on demand.
 * Load checks a JSON layout and fills the page and place tables, all or nothing. Find then answers
 * where a picture lies and queues it on the first look; TakeWanted hands that queue over, and
 * ComposeCell builds the pixels to copy onto the page. A picture whose file fails there is
 * removed, so later calls to Find send the drawing code back to its own texture.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace sn {

namespace {

// Picture plus a gutter on both sides, rounded up to a multiple of kAlign: 30 pixels with a gutter
// of 2 need 34 and get 40.
int CellSize(int picture, int gutter) {
    return (picture + 2 * gutter + TextureAtlas::kAlign - 1) / TextureAtlas::kAlign * TextureAtlas::kAlign;
}

}  // namespace

// Forgets what was asked for as well, so after a reload each picture is requested again on its
// first look.
void TextureAtlas::Clear() {
    pages_.clear();
    places_.clear();
    asked_.clear();
    wanted_.clear();
}

bool TextureAtlas::Load(const std::string& path) {
    Clear();
    // Read whole rather than through a stream: iostreams would bring every locale facet into the
    // web download.
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // checked below.
    const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    // Pages read before the error are thrown away too, so a half-read layout is never used.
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
        if (page.width <= 0 || page.height <= 0 || page.width > 8192 || page.height > 8192 ||
            page.width % kAlign || page.height % kAlign || page.gutter < 0)
            return fail(fmt::format("page \"{}\" has no sensible size", name));
        for (const auto& [picture, r] : p["pictures"].items()) {
            if (!r.is_array() || r.size() != 4 ||
                !std::all_of(r.begin(), r.end(), [](auto& v) { return v.is_number_integer(); }))
                return fail(fmt::format("picture \"{}\" has no [left, top, width, height]", picture));
            const glm::ivec4 px{r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
            const int g = page.gutter;
            // The whole cell must lie on the page and start on a multiple of kAlign, not just the
            // picture: with a gutter of 2, a left edge of 10 is accepted because its cell starts
            // at 8.
            if (px.x < g || px.y < g || px.z <= 0 || px.w <= 0 || (px.x - g) % kAlign ||
                (px.y - g) % kAlign || px.x - g + CellSize(px.z, g) > page.width ||
                px.y - g + CellSize(px.w, g) > page.height)
                return fail(fmt::format("picture \"{}\" does not fit its page", picture));
            // Places are keyed by picture name alone, so a name must be unique across all pages.
            if (places_.count(picture)) return fail(fmt::format("picture \"{}\" is placed twice", picture));
            const glm::vec2 size{float(page.width), float(page.height)};
            places_[picture] = {
                name,
                px,
                {float(px.x) / size.x, float(px.y) / size.y, float(px.z) / size.x, float(px.w) / size.y}};
        }
        pages_[name] = page;
    }
    return true;
}

// The pointer leads into the place table: Clear, Load or a failed ComposeCell for that picture
// makes it invalid. Though const, this writes the request bookkeeping, so simultaneous calls from
// several threads would need a lock.
const TextureAtlas::Place* TextureAtlas::Find(const std::string& texture) const {
    if (places_.empty()) return nullptr;
    auto it = places_.find(texture);
    if (it == places_.end()) return nullptr;
    // Indexing adds a false entry for a new name, so a picture is queued once until the next
    // Clear.
    if (bool& asked = asked_[texture]; !asked) {
        asked = true;
        wanted_.push_back(texture);
    }
    return &it->second;
}

glm::ivec2 TextureAtlas::PageSize(const std::string& name) const {
    auto it = pages_.find(name);
    return it == pages_.end() ? glm::ivec2(0) : glm::ivec2(it->second.width, it->second.height);
}

// Scales and shifts a part of the picture into the page: the right half (x 0.5, width 0.5) of a
// picture at x 0.25 with width 0.5 becomes x 0.5, width 0.25.
glm::vec4 TextureAtlas::OnPage(const Place& place, const glm::vec4& uv) {
    const glm::vec4& r = place.uvRect;
    return {r.x + uv.x * r.z, r.y + uv.y * r.w, uv.z * r.z, uv.w * r.w};
}

// Only the queue is emptied. The asked marks stay, so a picture handed out here does not come back
// on the next look.
std::vector<std::string> TextureAtlas::TakeWanted() {
    std::vector<std::string> out;
    out.swap(wanted_);
    return out;
}

bool TextureAtlas::ComposeCell(const std::string& picture, const std::string& root, Cell& cell) {
    cell = Cell();
    auto place = places_.find(picture);
    if (place == places_.end()) return false;
    const glm::ivec4 px = place->second.pixels;
    const int g = pages_[place->second.page].gutter;
    cell.page = place->second.page;
    cell.origin = {px.x - g, px.y - g};
    cell.pixels = Bitmap(CellSize(px.z, g), CellSize(px.w, g));
    Bitmap b;
    std::string error;
    // The copy below steps through the file's pixels using the layout's size, so the two must
    // match exactly.
    if (!b.Load(root + "/" + picture + ".png", &error) || b.width != px.z || b.height != px.w) {
        LogWarnF("atlas \"{}\": picture \"{}\" {}; drawn from its own texture", place->second.page, picture,
                 b.Empty() ? error : fmt::format("is {}x{}, not {}x{}", b.width, b.height, px.z, px.w));
        // Erased only after the warning, which still reads the page name through this iterator.
        places_.erase(place);
        return false;
    }
    Bitmap& out = cell.pixels;
    for (int y = 0; y < out.height; ++y) {
        // Clamping repeats the first and last picture rows into the gutter: with a gutter of 2,
        // output rows 0 to 2 all read row 0.
        const uint8_t* from = &b.pixels[size_t(std::clamp(y - g, 0, px.w - 1)) * size_t(px.z) * 4];
        uint8_t* row = &out.pixels[size_t(y) * size_t(out.width) * 4];
        for (int x = 0; x < g; ++x) std::copy_n(from, 4, row + x * 4);
        std::copy_n(from, size_t(px.z) * 4, row + g * 4);
        // Runs to the cell's end, covering the rounding as well as the gutter: for 30 pixels in a
        // cell of 40, columns 32 to 39 repeat the last pixel.
        for (int x = g + px.z; x < out.width; ++x) std::copy_n(from + (px.z - 1) * 4, 4, row + x * 4);
    }
    return true;
}

}  // namespace sn
