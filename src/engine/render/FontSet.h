#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Graphic.h"

namespace sn {

// A glyph placed by the layout, in pixels from the block's top-left corner (y up, so rows go
// negative), with its rectangle in the atlas (pixels, rows top down).
struct TextQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::ivec2 atlasMin{0}, atlasMax{0};
};

struct TextBlock {
    std::vector<TextQuad> quads;
    glm::vec2 size{0.0f};  // width of the widest line (or the box), height of all lines
    int lineCount = 0;
    float lineHeight = 0.0f;
    float ascent = 0.0f;
};

// The interface's fonts: the first one that has a glyph draws it, so a small font of the game's
// own characters can fall back to a large system font. Glyphs are rasterised at the size they
// are drawn into one shared atlas.
class FontSet {
  public:
    FontSet();
    // Adds a font to the end of the chain. A lazy font is only read once a glyph is missing from
    // the fonts before it. A file that cannot be read is logged once and skipped.
    void AddFont(std::string path, int faceIndex = 0, bool lazy = false);
    bool AddFontMemory(std::vector<uint8_t> bytes, int faceIndex, std::string name);
    size_t FontCount() const { return fonts_.size(); }
    // True when some font in the chain has a glyph for the code point (reading lazy fonts).
    bool HasGlyph(char32_t codePoint);

    // Lays UTF-8 text out at pixelSize (pixels per em). With boxWidth > 0 lines wrap at spaces and
    // between CJK characters to fit, and align within the box; '\n' always breaks.
    void Layout(std::string_view text, int pixelSize, float boxWidth, Text::Align align, bool bold,
                TextBlock& out);

    GlyphAtlas& Atlas() { return atlas_; }
    void BeginFrame() { atlas_.BeginFrame(); }

    // The size glyphs are rasterised at for a drawn size: exact for small text, in small steps
    // above, so a label that is being scaled does not fill the atlas with every size on the way.
    static int RasterSize(float drawnPixels);

  private:
    struct Entry {
        std::string path;
        int face = 0;
        bool tried = false;
        Font font;
    };
    struct Resolved {
        int font = -1;
        int glyph = 0;
    };
    bool Ensure(Entry& e);
    Resolved Resolve(char32_t cp);
    const GlyphAtlas::Glyph* GlyphFor(const Resolved& r, int pixelSize, bool bold);

    std::vector<Entry> fonts_;
    std::unordered_map<char32_t, Resolved> resolved_;
    GlyphAtlas atlas_;
    Font::GlyphBitmap scratch_;
    std::vector<uint8_t> bolder_;
};

}  // namespace sn
