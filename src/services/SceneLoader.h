#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace sn {

class Transition;

// The one scene changer of the run: it covers a change with its transition and drops a request
// made while a change is under way.
class SceneLoader : public Behaviour {
  public:
    static SceneLoader* instance;

    Weak<Transition> currentTransition;
    bool LoadAble = true;  // no change under way

    void OnCreated() override;
    void OnDestroyed() override;

    // Ignored while a change runs; a given transition replaces the current one from now on.
    void LoadScene(const std::string& SceneName, Transition* transition);

  private:
    Routine LoadLevel(std::string sceneName);
};

}  // namespace sn
