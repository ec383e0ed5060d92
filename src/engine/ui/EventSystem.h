#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace sn {

class Engine;
class Node;
class Button;
class Canvas;
class Graphic;

// Which interface elements lie under the pointer, which one is selected, and clicks.
class EventSystem {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}
    struct CanvasGraphics {
        Canvas* canvas;
        std::vector<Graphic*> graphics;  // under it, nested canvases' included, in drawing order
    };
    // The outermost canvases in drawing order (by sort order, then as the hierarchy has them),
    // each with its graphics: what the interface draws, and what lies on top. Valid until the
    // tree changes.
    const std::vector<const CanvasGraphics*>& DrawOrder() const;
    // Raycast targets under the screen point, topmost first.
    std::vector<Node*> ElementsUnder(glm::vec2 screenPoint) const;
    bool IsPointerOverElement() const;
    // The element last pressed that can be selected (a button), or nullptr.
    Node* Selected() const { return selected_.get(); }
    void SetSelected(Node* node) { selected_ = node; }
    void Update();

  private:
    Engine& engine_;
    mutable uint64_t groupsVersion_ = ~uint64_t(0);
    mutable std::vector<CanvasGraphics> groups_;  // in hierarchy order
    mutable std::vector<const CanvasGraphics*> drawOrder_;
    Weak<Button> pressed_;
    Weak<Node> selected_;
};

}  // namespace sn
