/*
 * Reads one font face through stb_truetype and answers questions about its glyphs. Load fetches
 * the file and LoadMemory checks the header, finds the face and stores impl_ only once all of that
 * worked, so a non-null impl_ means a usable face. Without one the queries return zeros and
 * Rasterize an empty bitmap. Measures are in font units until multiplied by the factor from Scale,
 * so a caller gets that first.
 */
#include "engine/render/Font.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if __has_include(<stb_truetype.h>)
#include <stb_truetype.h>
#else
#include <stb/stb_truetype.h>
#endif
#pragma GCC diagnostic pop

namespace sn {

// info points into bytes, so the array must not be resized or freed while info is in use. Moving a
// Font moves only the pointer to this struct and leaves both in place.
struct Font::Impl {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
};

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete Impl.
Font::Font() = default;
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

bool Font::Loaded() const {
    return impl_ != nullptr;
}

bool Font::Load(const std::string& path, int faceIndex, std::string* error) {
    impl_.reset();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        if (error) *error = "cannot open the file";
        return false;
    }
    return LoadMemory(std::move(bytes), faceIndex, error);
}

bool Font::LoadMemory(std::vector<uint8_t> bytes, int faceIndex, std::string* error) {
    impl_.reset();
    // stb_truetype trusts the tables it reads; check the header is a font before handing it over.
    auto tag = [&](const char* t) { return bytes.size() >= 12 && std::equal(t, t + 4, bytes.begin()); };
    const bool known =
        tag("ttcf") || tag("OTTO") || tag("true") ||
        (bytes.size() >= 12 && bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0);
    if (!known) {
        if (error) *error = "not a TrueType or OpenType font";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    // The bytes move to their final home before stbtt_InitFont, which records their address in
    // info.
    impl->bytes = std::move(bytes);
    int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), faceIndex);
    // The offset is negative when the file has no face of that index.
    if (offset < 0 || size_t(offset) >= impl->bytes.size() ||
        !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        if (error) *error = "no usable face " + std::to_string(faceIndex);
        return false;
    }
    impl_ = std::move(impl);
    return true;
}

int Font::GlyphIndex(char32_t cp) const {
    return impl_ ? stbtt_FindGlyphIndex(&impl_->info, int(cp)) : 0;
}

float Font::Scale(float pixelSize) const {
    // Maps the em square, not ascent to descent, to pixelSize: with 1000 units per em, 20 px gives
    // 0.02, and an advance of 600 units becomes 12 px.
    return impl_ ? stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize) : 0.0f;
}

void Font::LineMetrics(float scale, float& ascent, float& descent, float& lineGap) const {
    int a = 0, d = 0, g = 0;
    if (impl_) stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    ascent = float(a) * scale;
    descent = float(d) * scale;
    lineGap = float(g) * scale;
}

float Font::Advance(int glyph, float scale) const {
    int advance = 0, bearing = 0;
    if (impl_) stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return float(advance) * scale;
}

float Font::Kerning(int left, int right, float scale) const {
    return impl_ ? float(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) * scale : 0.0f;
}

void Font::Rasterize(int glyph, float scale, GlyphBitmap& out) const {
    out = GlyphBitmap();
    if (!impl_ || scale <= 0.0f) return;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    // A glyph without an outline, such as a space, has an empty box and leaves out empty, as does
    // one over 1024 px a side. Its advance is still available from Advance.
    if (x1 <= x0 || y1 <= y0 || x1 - x0 > 1024 || y1 - y0 > 1024) return;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.left = x0;
    // The box from stb_truetype has y down from the baseline, so a y0 of -15 becomes a top of 15.
    out.top = -y0;
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, out.coverage.data(), out.width, out.height, out.width, scale, scale,
                          glyph);
}

}  // namespace sn
