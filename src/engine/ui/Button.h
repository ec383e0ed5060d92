#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace sn {

class Graphic;

// A clickable element: a press and a release over it, while interactable, run its click handlers.
class Button final : public Component {
  public:
    static constexpr int kNodeSlot = NodeSlots::button;
    int NodeSlot() const override { return kNodeSlot; }
    bool interactable = true;
    Weak<Graphic> targetGraphic;

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    // Runs the handlers in the order they were added.
    void Click();
    bool IsPressed() const { return pressed_; }

  private:
    friend class EventSystem;
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

}  // namespace sn
