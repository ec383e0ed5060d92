#pragma once
#include "engine/scene/Component.h"
#include "engine/sched/Routine.h"

namespace sn {

class Node;
class Text;

// One room of the home. It shows its placed pieces and its income when the scene starts; a tap in
// the overview takes the camera into its room view, a tap there opens or closes the shop; its income
// control collects the waiting coins or shows how long is left.
class Room : public Behaviour {
  public:
    // The income label's countdown stays up this long after a tap on a room whose coins are not ready.
    static constexpr float kCountdownHold = 3.0f;

    int index = 0;
    Text* coinText = nullptr;
    Node* eff = nullptr;

    void OnSceneStart() override;
    void OnTapped() override;

    void Income();
    void Get();

  private:
    Routine RoomMoveUp(int r, int k);
    Routine RoomMoveDown(int r);
    Routine Build(int r, int k);
};

}  // namespace sn
