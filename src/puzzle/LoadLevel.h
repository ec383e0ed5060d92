#pragma once
#include <memory>

#include "engine/scene/Component.h"

namespace sn {

// Places the board of the stored level when the game scene is created.
class LoadLevel : public Behaviour {
  public:
    static LoadLevel* instance;

    // Play-testing: the level to play instead of the stored one (0: the stored one). Every build of
    // the game scene shares it, so a replay keeps it and the first move on to another scene ends it.
    std::shared_ptr<int> forcedLevel;
    // The level whose board was placed: what the result buttons move on from.
    int level = 0;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

    // From now on the game scene plays the stored level.
    void EndPlayTest();
};

}  // namespace sn
