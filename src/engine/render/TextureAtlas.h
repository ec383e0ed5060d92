#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace sn {

// Pictures that share one texture page, so that sprites and interface images of them draw
// together. The asset pipeline lays the pages out (Texture/Atlas.json); a picture's pixels are
// read from its own file the first time it is drawn, and put in its cell on the page, so a page
// costs no more to start with than the pictures on screen. A picture that is not on a page, or
// whose file turned out missing or of another size, is drawn from its own texture as before.
class TextureAtlas {
  public:
    // Cells start and end on multiples of this many pixels, so the first kLevels levels of a
    // cell's mipmap are the same pixels as the cell's part of the page's levels.
    static constexpr int kAlign = 8;
    static constexpr int kLevels = 4;

    struct Place {
        std::string page;
        glm::ivec4 pixels{0};                      // left, top, width, height on the page
        glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // the same, as a share of the page
    };
    // A picture ready for its page: its pixels with the edges repeated into the gutter around it.
    struct Cell {
        std::string page;
        glm::ivec2 origin{0};  // of the cell on the page
        Bitmap pixels;
    };

    // Reads a layout; a missing file means no atlas (nothing is logged), a broken one is logged
    // once and ignored as a whole.
    bool Load(const std::string& path);
    void Clear();
    bool Empty() const { return places_.empty(); }

    // Where a texture lies, or nullptr when it has its own. The first look at a picture asks for
    // its pixels (TakeWanted).
    const Place* Find(const std::string& texture) const;
    bool IsPage(const std::string& name) const { return pages_.count(name) != 0; }
    glm::ivec2 PageSize(const std::string& name) const;
    // A texture's part (uv: left, top, width, height of the picture, 0..1) as a part of its page.
    static glm::vec4 OnPage(const Place& place, const glm::vec4& uvRect);

    // The pictures looked at since the last call whose pixels are not on their page yet.
    std::vector<std::string> TakeWanted();
    // Reads <root>/<picture>.png into its cell. A picture that cannot be read or has changed size
    // is logged, leaves the atlas and is drawn from its own texture from then on: false, and the
    // cell is transparent.
    bool ComposeCell(const std::string& picture, const std::string& root, Cell& cell);

  private:
    struct Page {
        int width = 0, height = 0, gutter = 0;
    };
    std::unordered_map<std::string, Page> pages_;
    std::unordered_map<std::string, Place> places_;
    mutable std::unordered_map<std::string, bool> asked_;
    mutable std::vector<std::string> wanted_;
};

}  // namespace sn
