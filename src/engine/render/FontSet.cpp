/*
 * Lays out text over an ordered list of fonts, each character drawn by the first font that has it.
 * Layout takes each code point through Resolve, which picks a font and glyph and remembers the
 * answer, and GlyphFor, which rasterises the glyph into the atlas on first use. It then breaks
 * lines and emits one quad per visible glyph. Cached answers and atlas keys refer to fonts by
 * their index in fonts_, so fonts may be appended but not reordered or removed while those are
 * kept.
 */
#include "engine/render/FontSet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace sn {

namespace {

// Characters that Layout may break a line before or after without a space.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

}  // namespace

FontSet::FontSet() = default;

// Coarser steps at larger sizes let nearby sizes share glyphs in the atlas. Up to 40 each pixel
// counts; up to 80 odd sizes go up to even, 41 to 42; above that the nearest multiple of 4 is
// taken, 81 to 80 and 82 to 84.
int FontSet::RasterSize(float drawn) {
    int px = int(std::lround(std::clamp(drawn, 1.0f, 256.0f)));
    if (px <= 40) return px;
    if (px <= 80) return (px + 1) / 2 * 2;
    return (px + 2) / 4 * 4;
}

void FontSet::AddFont(std::string path, int faceIndex, bool lazy) {
    Entry e;
    e.path = std::move(path);
    e.face = faceIndex;
    fonts_.push_back(std::move(e));
    if (!lazy) Ensure(fonts_.back());
    // A character that had no glyph so far may have one in the new font, so earlier answers are
    // dropped.
    resolved_.clear();
}

bool FontSet::AddFontMemory(std::vector<uint8_t> bytes, int faceIndex, std::string name) {
    Entry e;
    e.path = std::move(name);
    e.face = faceIndex;
    // The path is only a name for the log here; marking the entry as tried keeps Ensure from
    // opening it as a file.
    e.tried = true;
    std::string error;
    if (!e.font.LoadMemory(std::move(bytes), faceIndex, &error)) {
        LogWarnF("font {}: {}", e.path, error);
        return false;
    }
    fonts_.push_back(std::move(e));
    resolved_.clear();
    return true;
}

bool FontSet::Ensure(Entry& e) {
    if (e.tried) return e.font.Loaded();
    // Set before loading, so a broken file is read and logged once and then skipped quietly.
    e.tried = true;
    std::string error;
    if (!e.font.Load(e.path, e.face, &error)) {
        LogWarnF("font {} (face {}): {}; it is skipped", e.path, e.face, error);
        return false;
    }
    return true;
}

FontSet::Resolved FontSet::Resolve(char32_t cp) {
    if (auto it = resolved_.find(cp); it != resolved_.end()) return it->second;
    Resolved r;
    for (size_t i = 0; i < fonts_.size(); ++i) {
        // Lazy fonts are opened here, and only as far down the list as needed: a character found
        // in the first font never loads the second.
        if (!Ensure(fonts_[i])) continue;
        if (int g = fonts_[i].font.GlyphIndex(cp); g != 0) {
            r = {int(i), g};
            break;
        }
        if (r.font < 0) r.font = int(i);  // nobody has it: the first font's missing-glyph box
    }
    // Misses are kept too, so a character no font has does not search the whole list each time.
    resolved_[cp] = r;
    return r;
}

bool FontSet::HasGlyph(char32_t cp) {
    return Resolve(cp).glyph != 0;
}

// Needs a font index of 0 or more, which Layout checks. The stored advance already includes the
// widening for bold.
const GlyphAtlas::Glyph* FontSet::GlyphFor(const Resolved& r, int pixelSize, bool bold) {
    GlyphAtlas::Key key{uint32_t(r.font), uint32_t(r.glyph), uint32_t(pixelSize), bold};
    if (const auto* g = atlas_.Find(key)) return g;
    const Font& font = fonts_[size_t(r.font)].font;
    const float scale = font.Scale(float(pixelSize));
    font.Rasterize(r.glyph, scale, scratch_);
    float advance = font.Advance(r.glyph, scale);
    const uint8_t* coverage = scratch_.coverage.data();
    int width = scratch_.width;
    if (bold) {
        // Thickens strokes by spreading coverage sideways; the glyph grows by the same amount.
        const int grow = std::max(1, pixelSize / 24);
        // One pixel up to size 47, two from 48.
        const int w2 = width + grow;
        bolder_.assign(size_t(w2) * size_t(scratch_.height), 0);
        for (int y = 0; y < scratch_.height; ++y)
            for (int x = 0; x < w2; ++x) {
                uint8_t m = 0;
                // Each pixel takes the strongest coverage from itself and the grow pixels to its
                // left, so strokes thicken to the right. The limits keep k inside the old width:
                // with width 3 and grow 1, the new column 3 reads only column 2.
                for (int k = std::max(0, x - grow); k <= std::min(width - 1, x); ++k)
                    m = std::max(m, scratch_.coverage[size_t(y) * size_t(width) + size_t(k)]);
                bolder_[size_t(y) * size_t(w2) + size_t(x)] = m;
            }
        coverage = bolder_.data();
        // A glyph without pixels, such as a space, keeps width 0, so Layout makes no quad for it.
        width = scratch_.width > 0 ? w2 : 0;
        advance += float(grow);
    }
    return atlas_.Insert(key, width, scratch_.height, coverage, scratch_.left, scratch_.top, advance);
}

// Works in two passes, since a line's offset depends on its final width: the first places glyphs
// and breaks lines, the second aligns them and writes quads. The origin is the box's top left with
// y up, so text lies at negative y. Without a usable font the block stays empty.
void FontSet::Layout(std::string_view text, int pixelSize, float boxWidth, Text::Align align, bool bold,
                     TextBlock& out) {
    out = TextBlock();
    pixelSize = std::clamp(pixelSize, 1, 256);
    int primary = -1;
    for (size_t i = 0; i < fonts_.size() && primary < 0; ++i)
        if (Ensure(fonts_[i])) primary = int(i);
    if (primary < 0) return;
    const Font& main = fonts_[size_t(primary)].font;
    float ascent = 0, descent = 0, gap = 0;
    main.LineMetrics(main.Scale(float(pixelSize)), ascent, descent, gap);
    out.ascent = std::round(ascent);
    out.lineHeight = std::round(ascent - descent + gap);

    // Holds atlas pointers until the quads are written, so inserting later glyphs must not move
    // the earlier ones.
    struct Placed {
        char32_t cp;
        const GlyphAtlas::Glyph* glyph;
        float x;  // pen position within its line
    };
    const std::vector<char32_t> cps = DecodeUtf8(text);
    std::vector<Placed> placed;
    placed.reserve(cps.size());
    std::vector<std::pair<size_t, size_t>> lines;  // [first, end) into placed
    std::vector<float> widths;

    size_t lineStart = 0;
    float pen = 0.0f;
    size_t breakAt = SIZE_MAX;  // first glyph of the next line if we break at the last opportunity
    Resolved previous;
    // Closes the line at end and starts the next at next; glyphs between the two, the spaces at a
    // wrap, belong to neither. Spaces do not count towards the width, so trailing ones do not push
    // right-aligned or centred text aside.
    auto endLine = [&](size_t end, size_t next) {
        float w = 0.0f;
        for (size_t i = lineStart; i < end; ++i)
            if (placed[i].cp != U' ' && placed[i].glyph)
                w = std::max(w, placed[i].x + placed[i].glyph->advance);
        lines.push_back({lineStart, end});
        widths.push_back(w);
        lineStart = next;
        breakAt = SIZE_MAX;
        previous = Resolved();
    };
    for (char32_t cp : cps) {
        if (cp == U'\n') {
            endLine(placed.size(), placed.size());
            pen = 0.0f;
            continue;
        }
        if (cp == U'\r') continue;
        if (cp == U'\t') cp = U' ';
        Resolved r = Resolve(cp);
        if (r.font < 0) continue;
        const GlyphAtlas::Glyph* g = GlyphFor(r, pixelSize, bold);
        // Glyph numbers mean something only within their own font, so a pair from two fonts is not
        // kerned.
        if (previous.font == r.font && previous.glyph && r.glyph) {
            const Font& f = fonts_[size_t(r.font)].font;
            pen += f.Kerning(previous.glyph, r.glyph, f.Scale(float(pixelSize)));
        }
        const float advance = g ? g->advance : 0.0f;
        // A space never starts a wrap, and a line keeps at least one glyph, so a box narrower than
        // a character still moves forward.
        if (boxWidth > 0.0f && cp != U' ' && pen + advance > boxWidth && placed.size() > lineStart) {
            // Break at the last space or CJK boundary on this line, else before this glyph.
            size_t cut = breakAt != SIZE_MAX && breakAt > lineStart ? breakAt : placed.size();
            size_t end = cut;
            while (end > lineStart && placed[end - 1].cp == U' ') --end;
            endLine(end, cut);
            // Glyphs after the cut were placed on the old line and move back to its start. For "ab
            // cd" at 10 px each in a box of 45, d would end at 50; the cut falls at c, whose x
            // goes from 30 to 0, and the pen from 40 to 10.
            const float shift = cut < placed.size() ? placed[cut].x : pen;
            for (size_t i = cut; i < placed.size(); ++i) placed[i].x -= shift;
            pen -= shift;
        }
        if (IsCjk(cp) && placed.size() > lineStart) breakAt = placed.size();
        placed.push_back({cp, g, pen});
        pen += advance;
        if (cp == U' ' || IsCjk(cp)) breakAt = placed.size();
        previous = r;
    }
    // Closes the last line even when it is empty: empty text has one line, and "a" followed by a
    // newline has two.
    endLine(placed.size(), placed.size());

    float widest = 0.0f;
    for (float w : widths) widest = std::max(widest, w);
    // Without a box width the widest line serves as the box, so alignment still works between
    // lines.
    const float box = boxWidth > 0.0f ? boxWidth : widest;
    out.lineCount = int(lines.size());
    out.size = {box, out.lineHeight * float(lines.size())};
    for (size_t li = 0; li < lines.size(); ++li) {
        float x0 = align == Text::Align::Left    ? 0.0f
                   : align == Text::Align::Right ? box - widths[li]
                                                 : (box - widths[li]) * 0.5f;
        x0 = std::round(x0);
        // With an ascent of 15 and a line height of 20 the baselines are at -15, -35 and so on.
        const float baseline = -(out.ascent + out.lineHeight * float(li));
        for (size_t i = lines[li].first; i < lines[li].second; ++i) {
            const Placed& p = placed[i];
            if (!p.glyph || p.glyph->width == 0 || p.glyph->height == 0) continue;
            TextQuad q;
            // The line offset and the pen are rounded separately so that glyph bitmaps land on
            // whole pixels. A glyph with top 12 and height 15 has its lower edge 3 px below the
            // baseline.
            q.min = {x0 + std::round(p.x) + float(p.glyph->left),
                     baseline + float(p.glyph->top - p.glyph->height)};
            q.max = q.min + glm::vec2(float(p.glyph->width), float(p.glyph->height));
            q.atlasMin = {p.glyph->x, p.glyph->y};
            q.atlasMax = {p.glyph->x + p.glyph->width, p.glyph->y + p.glyph->height};
            out.quads.push_back(q);
        }
    }
}

}  // namespace sn
