/*
 * Turns the interface's canvases into one vertex array and a short list of draws. Build pushes a
 * pass for each canvas, then AddImage or AddText writes one graphic's triangles to element_, and
 * Place moves them into an open draw and empties element_ for the next. When all graphics are
 * placed, the open draws are joined into vertices in the order they were opened. A pass must be
 * pushed before its graphics, because Place projects with the latest one.
 */
#include "engine/render/UiBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace sn {

void UiBatch::Clear() {
    vertices.clear();
    draws.clear();
    passes.clear();
}

// Tests against each element's own rectangle, not one box around them all, so an element lying in
// a gap between others does not count as overlapping.
bool UiBatch::Open::Overlaps(const Rect& r) const {
    // Touching counts: filtering reaches a little past an edge.
    for (const Rect& o : rects)
        if (r.lo.x <= o.hi.x && o.lo.x <= r.hi.x && r.lo.y <= o.hi.y && o.lo.y <= r.hi.y) return true;
    return false;
}

void UiBatch::Place(const std::string& texture, bool glyphs) {
    if (element_.empty()) return;
    const int pass = int(passes.size()) - 1;
    const glm::mat4& vp = passes.back().viewProjection;
    Rect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const ColorVertex& v : element_) {
        const glm::vec4 clip = vp * glm::vec4(v.position, 1.0f);
        // Rectangles are compared after the perspective divide, as they appear on screen; a w near
        // zero is left undivided to avoid infinities.
        const glm::vec2 p = std::abs(clip.w) > 1e-12f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
        r.lo = glm::min(r.lo, p);
        r.hi = glm::max(r.hi, p);
    }
    // Shrunk to nothing (a panel scaled to zero while it opens): nothing to draw.
    if (!(r.hi.x > r.lo.x && r.hi.y > r.lo.y)) {
        element_.clear();
        return;
    }
    size_t target = openCount_;
    // Walks from the newest draw back to the oldest of this pass and keeps the earliest match it
    // can reach. With draws A then B open, a new A element joins the first A if it is clear of B;
    // if it overlaps B it must open a third draw, or B would cover it. The match is tested before
    // the overlap because an element may lie over others in its own draw: it is appended after
    // them.
    for (size_t i = openCount_; i-- > 0;) {
        const Open& d = open_[i];
        if (d.pass != pass) break;
        if (d.glyphs == glyphs && d.texture == texture) target = i;
        if (d.Overlaps(r)) break;
    }
    if (target == openCount_) {
        // Slots past openCount_ are left from earlier frames and reused for their storage, so each
        // field has to be reset here.
        if (open_.size() == openCount_) open_.emplace_back();
        Open& d = open_[openCount_++];
        d.pass = pass;
        d.texture = texture;
        d.glyphs = glyphs;
        d.vertices.clear();
        d.rects.clear();
    }
    Open& d = open_[target];
    d.vertices.insert(d.vertices.end(), element_.begin(), element_.end());
    d.rects.push_back(r);
    element_.clear();
}

namespace {

// The node's rectangle in its own units with the pivot at the origin: size (200, 50) and pivot (0,
// 1) give lo (0, -50) and hi (200, 0). Without a UiRect it returns false and leaves lo and hi
// unset.
bool RectOf(const Node& node, glm::vec2& lo, glm::vec2& hi) {
    auto* r = node.GetComponent<UiRect>();
    if (!r) return false;
    lo = -r->PlacedPivot() * r->Size();
    hi = (glm::vec2(1.0f) - r->PlacedPivot()) * r->Size();
    return true;
}

}  // namespace

void UiBatch::Build(Engine& engine, FontSet* fonts, const TextureAtlas* atlas) {
    Clear();
    openCount_ = 0;
    atlas_ = atlas;
    // One unit is one pixel, with the origin at the bottom left. The floor of 1 keeps a zero-sized
    // window from dividing by zero.
    const glm::mat4 screen = glm::orthoLH_NO(0.0f, float(std::max(1, engine.screen.width)), 0.0f,
                                             float(std::max(1, engine.screen.height)), -1000.0f, 1000.0f);
    for (const EventSystem::CanvasGraphics* group : engine.events.DrawOrder()) {
        Canvas* canvas = group->canvas;
        Camera* cam = canvas->camera.get();
        // A camera canvas whose camera is gone falls back to the screen projection.
        passes.push_back({canvas->mode == Canvas::Mode::Camera && cam ? cam->ViewProjection() : screen});
        for (Graphic* g : group->graphics) {
            if (g->color.a <= 0.0f) continue;
            const glm::mat4& world = g->GetNode().WorldMatrix();
            if (const Image* image = g->AsImage())
                AddImage(*image, world);
            else if (const Text* text = g->AsText(); text && fonts)
                AddText(*text, *canvas, world, *fonts);
        }
    }
    for (size_t i = 0; i < openCount_; ++i) {
        const Open& d = open_[i];
        draws.push_back(
            {d.pass, d.texture, d.glyphs, uint32_t(vertices.size()), uint32_t(d.vertices.size())});
        vertices.insert(vertices.end(), d.vertices.begin(), d.vertices.end());
    }
}

void UiBatch::AddImage(const Image& image, const glm::mat4& world) {
    glm::vec2 lo, hi;
    if (!RectOf(image.GetNode(), lo, hi)) return;
    points_.clear();
    ImageGeometry::Build(image, lo, hi, points_);
    const glm::vec4 color = Premultiply(image.color);
    if (image.sprite.texture.empty()) {
        // Every vertex reads the same spot of the glyph atlas, so plain boxes and text can share a
        // draw.
        const glm::vec2 solid(GlyphAtlas::kSolidTexel);
        for (const UiPoint& p : points_)
            element_.push_back({glm::vec3(world * glm::vec4(p.position, 0.0f, 1.0f)), solid, color});
        Place(std::string(), true);
        return;
    }
    const TextureAtlas::Place* place = atlas_ ? atlas_->Find(image.sprite.texture) : nullptr;
    const std::string& texture = place ? place->page : image.sprite.texture;
    const glm::vec2 uvAt = place ? glm::vec2(place->uvRect) : glm::vec2(0.0f);
    const glm::vec2 uvSize = place ? glm::vec2(place->uvRect.z, place->uvRect.w) : glm::vec2(1.0f);
    for (const UiPoint& p : points_) {
        // v is flipped within the picture before it is moved to the page: in a cell at v 0.5 with
        // height 0.25, uv.y = 1 reads 0.5 and uv.y = 0 reads 0.75.
        const glm::vec2 uv = uvAt + glm::vec2(p.uv.x, 1.0f - p.uv.y) * uvSize;
        element_.push_back({glm::vec3(world * glm::vec4(p.position, 0.0f, 1.0f)), uv, color});
    }
    Place(texture, false);
}

void UiBatch::AddText(const Text& text, const Canvas& canvas, const glm::mat4& world, FontSet& fonts) {
    if (text.text.empty()) return;
    glm::vec2 lo, hi;
    if (!RectOf(text.GetNode(), lo, hi)) return;
    // Screen pixels per unit of the element, to rasterise at the size the text is seen.
    const glm::vec2 s0 = canvas.WorldToScreen(glm::vec3(world * glm::vec4(0, 0, 0, 1)));
    const glm::vec2 s1 = canvas.WorldToScreen(glm::vec3(world * glm::vec4(0, 1, 0, 1)));
    const float ppu = glm::length(s1 - s0);
    // Text scaled to nothing stops here, before the divisions by ppu below.
    if (!(ppu > 1e-4f)) return;
    const float drawn = text.fontSize * ppu;
    const int raster = FontSet::RasterSize(drawn);
    // Font size 20 at 1.5 pixels per unit is drawn at 30; were the raster size 32, one atlas pixel
    // would be 30 / 32 / 1.5 = 0.625 units. The wrap width passed to Layout is converted the other
    // way, from units to atlas pixels.
    const float toUnits = drawn / float(raster) / ppu;  // atlas pixels -> element units
    fonts.Layout(text.text, raster, (hi.x - lo.x) * ppu / (drawn / float(raster)), text.align, text.bold,
                 block_);
    if (block_.quads.empty()) return;

    // The block is centred vertically in the rectangle and spans its width.
    glm::vec2 origin{lo.x, (lo.y + hi.y) * 0.5f + block_.size.y * toUnits * 0.5f};
    glm::mat4 m = world;
    // An upright overlay label lands on whole pixels, so glyphs stay crisp.
    const bool upright = canvas.mode == Canvas::Mode::Overlay && std::abs(world[0].y) < 1e-5f &&
                         std::abs(world[1].x) < 1e-5f && raster == int(std::lround(drawn));
    // The matrix becomes a bare translation and the scale 1, so an atlas pixel covers one screen
    // pixel. The origin is already in the translation and must be zeroed, or it would count twice.
    if (upright) {
        glm::vec3 o = glm::vec3(world * glm::vec4(origin, 0, 1));
        o = glm::vec3(std::round(o.x), std::round(o.y), o.z);
        m = glm::translate(glm::mat4(1.0f), o);
        origin = glm::vec2(0.0f);
    }
    const float scale = upright ? 1.0f : toUnits;
    const glm::vec4 color = Premultiply(text.color);
    for (const TextQuad& q : block_.quads) {
        glm::vec2 a = origin + q.min * scale, b = origin + q.max * scale;
        auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
        // Atlas rows run top down: the quad's top edge reads the glyph's first row.
        ColorVertex v0{at(a.x, a.y), {float(q.atlasMin.x), float(q.atlasMax.y)}, color};
        ColorVertex v1{at(b.x, a.y), {float(q.atlasMax.x), float(q.atlasMax.y)}, color};
        ColorVertex v2{at(b.x, b.y), {float(q.atlasMax.x), float(q.atlasMin.y)}, color};
        ColorVertex v3{at(a.x, b.y), {float(q.atlasMin.x), float(q.atlasMin.y)}, color};
        element_.insert(element_.end(), {v0, v1, v2, v0, v2, v3});
    }
    Place(std::string(), true);
}

}  // namespace sn
