#pragma once
#include "engine/scene/Component.h"
#include "engine/sched/Routine.h"

namespace sn {

// The click handlers of the home scene's buttons: the settings panel and its music, sound and
// vibration toggles, the language chooser, the task and collection panels, the way back from a
// room view to the overview, and the way into the game. The panels and pictures are the home
// interface's (UIManager); every handler plays "click" first.
class ButtonControl : public Behaviour {
  public:
    // Where the settings buttons wait, folded, for the next fan-out.
    static constexpr float kFoldedY = 181.0f;

    void Set();
    void Music();
    void Sound();
    void Vibrations();
    void Languages();
    void LanguageSwitch();
    void Task();
    void Illustrations();
    // Opens or closes the credits over the settings.
    void Credits();
    void Return();
    void Game();

  private:
    void LanguageStatus();
    Routine RoomMoveUp(int r, int k);
    Routine RoomMoveDown(int r);
    Routine Build(int k);
};

}  // namespace sn
