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
// (later siblings on top). Runs of triangles that share a texture become one draw.
class UiBatch {
  public:
    struct Draw {
        int pass = 0;
        std::string texture;  // empty: plain colour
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
    void Append(const std::string& texture, bool glyphs, const ColorVertex* v, size_t n);

    const TextureAtlas* atlas_ = nullptr;
    std::vector<UiPoint> points_;
    TextBlock block_;
};

}  // namespace sn
