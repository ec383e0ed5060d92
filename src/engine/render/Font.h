#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sn {

// One face of a TrueType or OpenType file (a collection picks its face by index), rasterised
// with stb_truetype. Sizes are pixels per em.
class Font {
  public:
    Font();
    ~Font();
    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;

    // False with error set when the file cannot be read or holds no usable face.
    bool Load(const std::string& path, int faceIndex = 0, std::string* error = nullptr);
    bool LoadMemory(std::vector<uint8_t> bytes, int faceIndex = 0, std::string* error = nullptr);
    bool Loaded() const;

    // 0 when the font has no glyph for the code point.
    int GlyphIndex(char32_t codePoint) const;
    float Scale(float pixelSize) const;
    // Ascent (up, positive), descent (down, negative) and line gap, in pixels at that scale.
    void LineMetrics(float scale, float& ascent, float& descent, float& lineGap) const;
    float Advance(int glyph, float scale) const;
    float Kerning(int left, int right, float scale) const;

    struct GlyphBitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;  // offset of the bitmap's top-left corner from the pen, y up
        std::vector<uint8_t> coverage;
    };
    void Rasterize(int glyph, float scale, GlyphBitmap& out) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sn
