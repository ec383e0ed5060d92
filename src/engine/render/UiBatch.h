#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ColorVertex.h"
#include "engine/render/FontSet.h"
#include "engine/render/ImageGeometry.h"

namespace sn {

class Engine;
class Canvas;
class Image;
class Text;
class TextureAtlas;

// The interface of a frame as triangles: canvases by sort order, each in hierarchy pre-order
// (later siblings on top). An element joins an earlier draw of its texture when nothing drawn
// since then overlaps it, so the order on screen stays as the hierarchy says with few draws.
class UiBatch {
  public:
    struct Draw {
        int pass = 0;
        std::string texture;  // empty: the glyph atlas (text, and plain colour from its solid block)
        bool glyphs = false;  // drawn from the glyph atlas (its coverage is the alpha)
        uint32_t first = 0, count = 0;
    };
    struct Pass {
        glm::mat4 viewProjection{1.0f};
    };

    std::vector<ColorVertex> vertices;
    std::vector<Draw> draws;
    std::vector<Pass> passes;

    void Clear();
    // fonts may be null: text is then left out. Pictures on an atlas page are drawn from the page.
    void Build(Engine& engine, FontSet* fonts, const TextureAtlas* atlas = nullptr);

  private:
    void AddImage(const Image& image, const glm::mat4& world);
    void AddText(const Text& text, const Canvas& canvas, const glm::mat4& world, FontSet& fonts);
    // The triangles of one element go to `element_`, then into the draw Place picks.
    void Place(const std::string& texture, bool glyphs);

    struct Rect {
        glm::vec2 lo, hi;
    };
    // A draw being gathered: its triangles, and the screen rectangles of the elements in it.
    struct Open {
        int pass = 0;
        std::string texture;
        bool glyphs = false;
        std::vector<ColorVertex> vertices;
        std::vector<Rect> rects;
        bool Overlaps(const Rect& r) const;
    };
    std::vector<Open> open_;  // kept between frames for their storage
    size_t openCount_ = 0;

    const TextureAtlas* atlas_ = nullptr;
    std::vector<ColorVertex> element_;
    std::vector<UiPoint> points_;
    TextBlock block_;
};

}  // namespace sn
