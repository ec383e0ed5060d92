/*
 * Packs glyph bitmaps into shelves, which are horizontal strips filled from left to right. Insert
 * looks for an existing entry, then asks Place for room, growing the atlas until it reaches its
 * largest size; after that it requests a clear, which BeginFrame carries out. Users of the pixels
 * follow two signals: dirty rows for added glyphs and the generation for a grown or cleared atlas.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

namespace sn {

namespace {
constexpr int kPadding = 1;  // empty pixels round each glyph, so filtering never reads a neighbour
constexpr int kSolid = 4;    // the full-coverage block: filtering its middle reads only full pixels
}  // namespace

// At least 16 pixels leaves room for the solid block, and the maximum is raised to the initial
// size if it is smaller.
GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : size_(std::max(16, initialSize)), maxSize_(std::max(std::max(16, initialSize), maxSize)) {
    pixels_.assign(size_t(size_) * size_t(size_), 0);
    ReserveSolid();
}

void GlyphAtlas::ReserveSolid() {
    for (int row = 0; row < kSolid; ++row)
        std::fill_n(&pixels_[size_t(row) * size_t(size_)], kSolid, uint8_t(255));
    // The rest of its shelf takes the smallest glyphs.
    shelves_.push_back({0, kSolid, kSolid});
    nextShelfY_ = kSolid;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(const Key& key) const {
    auto it = glyphs_.find(key);
    return it == glyphs_.end() ? nullptr : &it->second;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    // The shortest shelf the glyph fits without wasting much height.
    Shelf* best = nullptr;
    // A shelf may be up to a third plus 2 pixels taller than the glyph: height 12 accepts shelves
    // from 12 to 18. Otherwise a new shelf of exactly the glyph's height is opened below.
    for (Shelf& s : shelves_)
        if (s.height >= h && s.height <= h + h / 3 + 2 && s.x + w <= size_ &&
            (!best || s.height < best->height))
            best = &s;
    if (!best && nextShelfY_ + h <= size_ && w <= size_) {
        shelves_.push_back({nextShelfY_, h, 0});
        nextShelfY_ += h;
        best = &shelves_.back();
    }
    if (!best) return false;
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

void GlyphAtlas::Grow() {
    const int old = size_;
    size_ = std::min(size_ * 2, maxSize_);
    std::vector<uint8_t> bigger(size_t(size_) * size_t(size_), 0);
    // Rows are copied one at a time because the row length changes. Existing shelves gain the new
    // space on their right, as Place compares against size_.
    for (int row = 0; row < old; ++row)
        std::copy_n(&pixels_[size_t(row) * size_t(old)], old, &bigger[size_t(row) * size_t(size_)]);
    pixels_.swap(bigger);
    ++generation_;
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    shelves_.clear();
    nextShelfY_ = 0;
    std::fill(pixels_.begin(), pixels_.end(), 0);
    ReserveSolid();
    ++generation_;
    // The new generation already calls for a full upload, so pending rows are dropped.
    dirtyFirst_ = dirtyEnd_ = 0;
}

void GlyphAtlas::BeginFrame() {
    if (!clearPending_) return;
    clearPending_ = false;
    Clear();
}

const GlyphAtlas::Glyph* GlyphAtlas::Insert(const Key& key, int width, int height, const uint8_t* coverage,
                                            int left, int top, float advance) {
    // A known key returns its stored glyph and the bitmap passed in is ignored.
    if (const Glyph* g = Find(key)) return g;
    width = std::max(0, width);
    height = std::max(0, height);
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    // Emptying the atlas would not make such a glyph fit, so no clear is requested.
    if (w > maxSize_ || h > maxSize_) return nullptr;
    int x = 0, y = 0;
    while (!Place(w, h, x, y)) {
        if (size_ >= maxSize_) {
            clearPending_ = true;
            return nullptr;
        }
        Grow();
    }
    Glyph g;
    g.x = x + kPadding;
    g.y = y + kPadding;
    g.width = width;
    g.height = height;
    g.left = left;
    g.top = top;
    g.advance = advance;
    // Without coverage the glyph is still recorded, with its area left blank.
    for (int row = 0; row < height && coverage; ++row)
        std::copy_n(coverage + size_t(row) * size_t(width), width,
                    &pixels_[size_t(g.y + row) * size_t(size_) + size_t(g.x)]);
    // An empty range starts afresh; otherwise one range is stretched over both, so rows 10 to 22
    // and 40 to 52 become 10 to 52.
    if (dirtyEnd_ <= dirtyFirst_) {
        dirtyFirst_ = y;
        dirtyEnd_ = y + h;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, y);
        dirtyEnd_ = std::max(dirtyEnd_, y + h);
    }
    // Map elements do not move when others are added, so the pointer holds until Clear.
    return &(glyphs_[key] = g);
}

// Taking the rows also resets them, so the caller must upload them or they are lost until the next
// full upload.
bool GlyphAtlas::TakeDirtyRows(int& first, int& end) {
    if (dirtyEnd_ <= dirtyFirst_) return false;
    first = dirtyFirst_;
    end = std::min(dirtyEnd_, size_);
    dirtyFirst_ = dirtyEnd_ = 0;
    return true;
}

}  // namespace sn
