#pragma once
#include "engine/scene/Component.h"
#include "engine/sched/Routine.h"

namespace sn {

// The click handlers of the home scene's buttons: back from a room view to the overview, and into
// the game.
class ButtonControl : public Behaviour {
  public:
    void Return();
    void Game();

  private:
    Routine RoomMoveUp(int r, int k);
    Routine RoomMoveDown(int r);
    Routine Build(int k);
};

}  // namespace sn
