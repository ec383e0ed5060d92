#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace sn {

// The primary pointer: the first touch or the left mouse button. Positions are screen pixels with
// y up (0 at the bottom). The platform queues events; they take effect at the start of a frame,
// so a press and a release within one frame are both seen.
class Input {
  public:
    bool Held() const { return held_ && !consumed_; }
    bool Pressed() const { return pressed_ && !consumed_; }
    bool Released() const { return released_ && !consumed_; }
    bool Moved() const { return moved_ && !consumed_; }
    glm::vec2 Position() const { return position_; }
    glm::vec2 Delta() const { return delta_; }
    glm::vec2 PressPosition() const { return pressPosition_; }
    bool BackPressed() const { return back_; }

    // Platform side.
    void QueueDown(glm::vec2 p) { queue_.push_back({Kind::Down, p}); }
    void QueueMove(glm::vec2 p) { queue_.push_back({Kind::Move, p}); }
    void QueueUp(glm::vec2 p) { queue_.push_back({Kind::Up, p}); }
    void QueueBack() { queue_.push_back({Kind::Back, {}}); }
    // Drops a held pointer without a release (focus lost, touch cancelled).
    void QueueCancel() { queue_.push_back({Kind::Cancel, {}}); }

    void BeginFrame();

    // While something modal covers the screen (a full-screen ad), the interface event system still
    // takes the pointer, for the modal layer's own buttons; after it, the frame sees no pointer.
    void SetModal(bool modal) { modal_ = modal; }
    bool Modal() const { return modal_; }
    // Until the next frame the pointer reads as neither held, pressed, released nor moved.
    void Consume() { consumed_ = true; }

  private:
    enum class Kind { Down, Move, Up, Back, Cancel };
    struct Event {
        Kind kind;
        glm::vec2 p;
    };
    std::vector<Event> queue_;
    bool held_ = false, pressed_ = false, released_ = false, moved_ = false, back_ = false;
    bool modal_ = false, consumed_ = false;
    glm::vec2 position_{0.0f}, delta_{0.0f}, pressPosition_{0.0f};
};

}  // namespace sn
