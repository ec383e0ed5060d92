#pragma once
#include "engine/scene/Component.h"

namespace sn {

// Spins its node steadily about its depth axis, on real time: a waiting indicator.
class FailWait : public Behaviour {
  public:
    float speed = 1.0f;  // seconds per half-turn
    void OnSceneStart() override;
};

}  // namespace sn
