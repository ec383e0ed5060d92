#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace sn {

// Pictures that share one texture page, so that sprites and interface images of them draw
// together. The asset pipeline lays the pages out (Texture/Atlas.json); the pixels come from the
// pictures' own files when a page is first drawn. A picture that is not on a page, or whose file
// turned out missing or of another size, is drawn from its own texture as before.
class TextureAtlas {
  public:
    struct Place {
        std::string page;
        glm::ivec4 pixels{0};                      // left, top, width, height on the page
        glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // the same, as a share of the page
    };

    // Reads a layout; a missing file means no atlas (nothing is logged), a broken one is logged
    // once and ignored as a whole.
    bool Load(const std::string& path);
    void Clear();
    bool Empty() const { return places_.empty(); }

    // Where a texture lies, or nullptr when it has its own.
    const Place* Find(const std::string& texture) const;
    bool IsPage(const std::string& name) const { return pages_.count(name) != 0; }
    // A texture's part (uv: left, top, width, height of the picture, 0..1) as a part of its page.
    static glm::vec4 OnPage(const Place& place, const glm::vec4& uvRect);

    // The page's pixels, each picture read from <root>/<name>.png into its place with its edge
    // pixels repeated into the gutter. A picture that cannot be read or has changed size is
    // logged and leaves the atlas: it is drawn from its own texture from then on.
    Bitmap Compose(const std::string& page, const std::string& root);

  private:
    struct Page {
        int width = 0, height = 0, gutter = 0;
        std::vector<std::string> pictures;
    };
    std::unordered_map<std::string, Page> pages_;
    std::unordered_map<std::string, Place> places_;
};

}  // namespace sn
