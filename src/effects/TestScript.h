#pragma once
#include "engine/scene/Component.h"

namespace sn {

// A development aid left in the scenes: it removes its own node as its scene starts, before its
// first frame tick, so it never runs in the game. The scene switches it once made on the A and D
// keys have no place here: the engine reads no letter keys and the game has no sample scenes.
class TestScript : public Behaviour {
  public:
    void OnSceneStart() override;
};

}  // namespace sn
