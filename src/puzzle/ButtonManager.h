#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace sn {

class Node;

// The game scene's buttons and its two ad rewards: pays the level reward, single or doubled,
// moves on to the next level, replays, goes home, adds a spare floor and closes the unlock panel.
class ButtonManager : public Behaviour {
  public:
    static ButtonManager* instance;

    // The result elements hidden as soon as the reward is taken, so it is taken once.
    std::vector<Node*> get;

    void OnCreated() override;
    void OnDestroyed() override;

    void AddFloor();
    void AddFloorAd();
    void Build();
    void Replay();
    void GetWinCoin();
    void GetWinCoinDouble();
    void GetWinCoinDoubleAd();
    void CloseGet();
    // The safety net: take back the last move, show the solver's next move. Both free.
    void Undo();
    void SolverHint();

  private:
    void NextLevel();
    int PlayedLevel();
    void Pay(int coins);
};

}  // namespace sn
