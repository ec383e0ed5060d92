#include "engine/ui/Button.h"

namespace sn {

void Button::Click() {
    // A handler may add or remove handlers (or destroy the button's node at the frame's end).
    auto copy = listeners_;
    for (auto& fn : copy) fn();
}

}  // namespace sn
