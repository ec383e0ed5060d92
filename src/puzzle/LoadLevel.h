#pragma once
#include "engine/scene/Component.h"

namespace sn {

// Places the board of the stored level when the game scene is created.
class LoadLevel : public Behaviour {
  public:
    // Play-testing: this level instead of the stored one (0: the stored one).
    int forcedLevel = 0;
    void OnCreated() override;
    void OnSceneStart() override;
};

}  // namespace sn
