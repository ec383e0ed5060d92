#pragma once
#include <string>
#include <unordered_map>

#include "engine/render/Bitmap.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/gl/GlApi.h"

namespace sn::gl {

struct GlTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

// Textures by name, loaded on first use from <root>/<name>.png, premultiplied and mipmapped.
// Names starting "Builtin/" are made in code. A missing or broken file is logged once and shows
// a magenta and grey checker, so the fault is visible and nothing stops.
class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void SetRoot(std::string root) { root_ = std::move(root); }
    // Pages of this atlas start empty; FillAtlas puts each picture in when it is first drawn.
    void SetAtlas(TextureAtlas* atlas) { atlas_ = atlas; }
    // Reads the atlas pictures looked at since the last call into their pages.
    void FillAtlas();
    const std::string& Root() const { return root_; }
    // The empty name is plain white.
    const GlTexture& Get(const std::string& name);
    bool IsPlaceholder(const std::string& name) const;
    size_t Count() const { return textures_.size(); }
    void Clear();

    static GlTexture Upload(const Bitmap& bitmap, bool mipmaps);
    // A page of the atlas: transparent, with the mipmap levels its cells keep exact.
    static GlTexture AtlasPage(glm::ivec2 size);

  private:
    std::string root_;
    TextureAtlas* atlas_ = nullptr;
    std::unordered_map<std::string, GlTexture> textures_;
    std::unordered_map<std::string, bool> placeholders_;
    GlTexture white_, checker_;
};

}  // namespace sn::gl
