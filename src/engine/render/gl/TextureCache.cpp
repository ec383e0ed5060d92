#include "engine/render/gl/TextureCache.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sn::gl {

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    if (!glDeleteTextures) return;
    for (auto& [name, t] : textures_)
        if (t.id != checker_.id) glDeleteTextures(1, &t.id);
    if (white_.id) glDeleteTextures(1, &white_.id);
    if (checker_.id) glDeleteTextures(1, &checker_.id);
    textures_.clear();
    placeholders_.clear();
    white_ = checker_ = GlTexture();
}

namespace {

// A new texture of that size, bound, with rows read byte-aligned.
GlTexture NewTexture(int width, int height) {
    GlTexture t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return t;
}

}  // namespace

GlTexture TextureCache::Upload(const Bitmap& b, bool mipmaps) {
    GlTexture t = NewTexture(b.width, b.height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 b.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // Smaller levels are averaged here rather than by glGenerateMipmap: a software driver
        // compiles a shader for that on first use, which costs a tenth of a second at start-up.
        Bitmap level = b;
        for (int i = 1; level.width > 1 || level.height > 1; ++i) {
            level = level.HalfSize();
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.pixels.data());
        }
        // Bilinear within the nearest level: half the texture reads of trilinear, and the
        // difference does not show on interface pictures.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

GlTexture TextureCache::AtlasPage(glm::ivec2 size) {
    GlTexture t = NewTexture(size.x, size.y);
    // Left unset: only the cells of pictures put in are ever sampled.
    for (int level = 0; level < TextureAtlas::kLevels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, size.x >> level),
                     std::max(1, size.y >> level), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Past the levels a cell keeps exact, neighbours would mix: a picture shown at under an eighth
    // of its size stays at the last of them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, TextureAtlas::kLevels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return t;
}

void TextureCache::FillAtlas() {
    if (!atlas_) return;
    for (const std::string& picture : atlas_->TakeWanted()) {
        TextureAtlas::Cell cell;
        // A picture that cannot be read still clears its cell, which this frame's draws may show.
        if (atlas_->ComposeCell(picture, root_, cell)) cell.pixels.Premultiply();
        if (cell.pixels.Empty()) continue;
        glBindTexture(GL_TEXTURE_2D, Get(cell.page).id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        Bitmap level = std::move(cell.pixels);
        for (int i = 0; i < TextureAtlas::kLevels; ++i) {
            if (i > 0) level = level.HalfSize();
            glTexSubImage2D(GL_TEXTURE_2D, i, cell.origin.x >> i, cell.origin.y >> i, level.width,
                            level.height, GL_RGBA, GL_UNSIGNED_BYTE, level.pixels.data());
        }
    }
}

bool TextureCache::IsPlaceholder(const std::string& name) const {
    auto it = placeholders_.find(name);
    return it != placeholders_.end() && it->second;
}

const GlTexture& TextureCache::Get(const std::string& name) {
    if (name.empty()) {
        if (!white_.id) white_ = Upload(Bitmap(1, 1, {255, 255, 255, 255}), false);
        return white_;
    }
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;

    Bitmap b;
    std::string error;
    if (name.rfind("Builtin/", 0) == 0) {
        b = Bitmap::Builtin(name);
        if (b.Empty()) error = "no such built-in picture";
    } else if (atlas_ && atlas_->IsPage(name)) {
        return textures_[name] = AtlasPage(atlas_->PageSize(name));
    } else if (name.find("..") != std::string::npos) {
        error = "a texture name may not leave the texture folder";
    } else {
        b.Load(root_ + "/" + name + ".png", &error);
    }
    if (b.Empty()) {
        LogWarnF("texture \"{}\": {} ({}); showing a placeholder", name, error, root_);
        if (!checker_.id) {
            Bitmap c = Bitmap::Placeholder();
            checker_ = Upload(c, false);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        placeholders_[name] = true;
        return textures_[name] = checker_;
    }
    b.Premultiply();
    // A soft glow has no edges to shimmer, so it needs no smaller levels.
    return textures_[name] = Upload(b, name != "Builtin/Glow");
}

}  // namespace sn::gl
