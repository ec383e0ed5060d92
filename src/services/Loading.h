#pragma once
#include <memory>

#include "engine/scene/Component.h"

namespace sn {

class Image;
class Text;
class SceneLoad;

// The loading screen: sets up the publisher services, loads the home behind a progress bar and
// holds the full bar for 2 s before the home replaces it.
class Loading : public Behaviour {
  public:
    Image* slider = nullptr;
    Text* text = nullptr;
    std::shared_ptr<SceneLoad> _operation;

    void OnCreated() override;
    void OnSceneStart() override;
    // Lets the home scene, loaded and held back, become active.
    void Loads();

  private:
    Routine Load();
};

}  // namespace sn
