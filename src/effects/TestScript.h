#pragma once
#include "engine/scene/Component.h"

namespace sn {

// A development aid left in scenes: it removes its own node as soon as its scene starts, so it
// never runs in the game.
class TestScript : public Behaviour {
  public:
    void OnSceneStart() override;
};

}  // namespace sn
