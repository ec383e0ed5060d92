#pragma once
#include <glm/glm.hpp>

namespace sn {
class Button;
class Engine;
class Node;
}  // namespace sn

namespace sn::app {

// The bots' finger: taps go into the engine's input queue as the platform's touches do, a press
// on one frame and its release on the next, with a pause before the next tap.
class Finger {
  public:
    // pause: real seconds between taps (a few frames headless; a window gives a watchable pace).
    Finger(Engine& engine, double pause);

    // Before each frame: releases the last press, and says whether the next tap may be queued now
    // (its pause is over, no scene is loading and no ad is on screen; an ad plays out by itself).
    bool Ready();
    void Tap(glm::vec2 screenPoint);
    // Taps the middle of the element's screen rectangle; false when it has none.
    bool TapElement(Node* element);

    // Shown and taking taps.
    static bool Clickable(const Button* button);
    static bool Clickable(Node* element);

  private:
    Engine& engine_;
    double pause_;
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0.0f};
    double nextTapAt_ = 0.0;
};

}  // namespace sn::app
