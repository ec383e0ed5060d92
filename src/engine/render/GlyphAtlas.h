#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sn {

// Rasterised glyphs packed into one single-channel picture, filled on demand. Glyph rectangles
// are in atlas pixels, so they stay valid when the atlas grows (it doubles, keeping its content).
// When it is full at its largest size it is cleared at the start of the next frame: glyphs handed
// out this frame stay valid until then. Its corner holds a block of full coverage, so plain-coloured
// interface elements draw from the atlas as text does: one shader state for both, which a software
// renderer compiles once instead of once for each.
class GlyphAtlas {
  public:
    // The middle of the full-coverage block, in atlas pixels (both axes).
    static constexpr float kSolidTexel = 2.0f;

    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the atlas, rows top down
        int left = 0, top = 0;                    // bitmap corner from the pen, y up
        float advance = 0.0f;
    };
    struct Key {
        uint32_t font;
        uint32_t glyph;
        uint32_t pixelSize;
        bool bold;
        bool operator==(const Key& o) const {
            return font == o.font && glyph == o.glyph && pixelSize == o.pixelSize && bold == o.bold;
        }
    };

    explicit GlyphAtlas(int initialSize = 512, int maxSize = 2048);

    const Glyph* Find(const Key& key) const;
    // Copies a coverage bitmap in; nullptr when there is no room this frame.
    const Glyph* Insert(const Key& key, int width, int height, const uint8_t* coverage, int left, int top,
                        float advance);
    // Applies a clear asked for during the previous frame.
    void BeginFrame();

    int Size() const { return size_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    size_t GlyphCount() const { return glyphs_.size(); }
    // Changes whenever the content moves or is dropped (grown or cleared): upload it all again.
    uint32_t Generation() const { return generation_; }
    // Rows written since the last call, as [first, end); false when none.
    bool TakeDirtyRows(int& first, int& end);

  private:
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return (size_t(k.font) * 1000003u) ^ (size_t(k.glyph) * 2654435761u) ^
                   size_t(uint64_t(k.pixelSize) << 40) ^ (k.bold ? 0x9E3779B9u : 0u);
        }
    };
    struct Shelf {
        int y, height, x;
    };
    bool Place(int w, int h, int& x, int& y);
    void ReserveSolid();
    void Grow();
    void Clear();

    int size_;
    int maxSize_;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    bool clearPending_ = false;
    uint32_t generation_ = 1;
    int dirtyFirst_ = 0, dirtyEnd_ = 0;
};

}  // namespace sn
