/*
 * Folds the queued events, in order, into one frame's pointer state. Held and the position carry
 * over between frames; the other flags start afresh, which also ends a Consume.
 */
#include "engine/input/Input.h"

namespace sn {

void Input::BeginFrame() {
    pressed_ = released_ = moved_ = back_ = consumed_ = false;
    const glm::vec2 before = position_;
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Kind::Down:
                if (held_) break;  // a second finger is not the primary pointer
                held_ = pressed_ = true;
                position_ = pressPosition_ = e.p;
                break;
            case Kind::Move:
                position_ = e.p;
                break;
            case Kind::Up:
                if (!held_) break;
                held_ = false;
                released_ = true;
                position_ = e.p;
                break;
            case Kind::Back:
                back_ = true;
                break;
            case Kind::Cancel:
                held_ = false;
                break;
        }
    }
    queue_.clear();
    // The net movement over the whole frame, including a jump to a new press; moving away and back
    // counts as not moved.
    delta_ = position_ - before;
    moved_ = delta_ != glm::vec2(0.0f);
}

}  // namespace sn
