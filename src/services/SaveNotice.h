#pragma once
#include "engine/scene/Component.h"

namespace sn {

class Node;

// Tells the player, once each time the stores stop being able to save (a read-only or full data
// folder), that progress cannot be saved right now: shows notice for a few seconds. The game goes on
// with its values in memory and stores them once writes work again.
class SaveNotice : public Behaviour {
  public:
    static constexpr float kShownSeconds = 4.0f;

    Node* notice = nullptr;

    void OnFrame() override;
};

}  // namespace sn
