#pragma once
#include "engine/scene/Component.h"

namespace sn {

class Animator;

// The graphic that covers a scene change: "Start" covers the screen, "End" uncovers it, on real
// time so it plays on while the game's time scale is 0.
class Transition : public Behaviour {
  public:
    Animator* animator = nullptr;

    void OnCreated() override;
    void StartTrans();
    void EndTrans();
    // The current animation has played to its end.
    bool IsAnimationDone() const;
};

}  // namespace sn
