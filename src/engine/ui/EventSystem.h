#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace sn {

class Engine;
class Node;
class Button;

// Which interface elements lie under the pointer, which one is selected, and clicks.
class EventSystem {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}
    // Raycast targets under the screen point, topmost first.
    std::vector<Node*> ElementsUnder(glm::vec2 screenPoint) const;
    bool IsPointerOverElement() const;
    // The element last pressed that can be selected (a button), or nullptr.
    Node* Selected() const { return selected_.get(); }
    void SetSelected(Node* node) { selected_ = node; }
    void Update();

  private:
    Engine& engine_;
    Weak<Button> pressed_;
    Weak<Node> selected_;
};

}  // namespace sn
