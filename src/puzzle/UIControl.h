#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tween.h"
#include "interface/CanvasControl.h"

namespace sn {

class Node;
class Image;
class Text;
class Button;

// The interface controller of the game scene: references to its elements, the kept panel
// animations, the level title, coin displays and the coin burst.
class UIControl : public CanvasControl {
  public:
    static UIControl* instance;

    UIControl() : CanvasControl(0.5f) {}

    Weak<Tween> getOpenTween, getCloseTween;
    Node* winOne = nullptr;
    Node* winTwo = nullptr;
    Node* get = nullptr;
    Node* dead = nullptr;
    Node* hint = nullptr;
    Text* coinOneText = nullptr;
    Text* coinTwoText = nullptr;
    Text* silhouettesSchedule = nullptr;
    Text* winOneCoinText = nullptr;
    Text* winTwoCoinText = nullptr;
    Text* levelText = nullptr;
    Image* silhouettes = nullptr;
    Image* silhouettesMask = nullptr;
    Image* unlockSilhouettes = nullptr;
    int winCoin = 0;
    Node* addFloor = nullptr;
    const Template* effs = nullptr;
    Node* buildPoint = nullptr;
    // The safety net: undo, the solver's hint, the lost-board notice (a card with three ways out, or
    // the ways alone beside the dead-end notice), the note that a merge cannot be undone, and the
    // moves line of the two result panels.
    std::vector<Button*> undoBtn;  // on the bar, and among the ways out of a lost board
    Button* hintBtn = nullptr;
    Node* undoNote = nullptr;
    Node* lost = nullptr;
    Node* lostCard = nullptr;
    Node* lostWays = nullptr;
    Text* winOneMoves = nullptr;
    Text* winTwoMoves = nullptr;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

    void LevelTitle();
    void RefreshAdBtn(bool isLoaded) override;
    void CoinShow();

    // Greyed unless usable; a greyed undo still takes a press right after a merge, to say why.
    void RefreshSafetyButtons(bool canUndo, bool undoExplains, bool canHint);
    void ShowLost(bool besideDead);
    void HideLost();
    bool LostShown() const;
    // "12 moves · best 10" in the current language.
    void ShowMoves(int made, int best);
    void ShowUndoNote();

  private:
    void BuildPanelAnimations();
    std::vector<glm::vec4> btnColour_;  // the ad buttons' colours while available
    std::vector<glm::vec4> undoColour_;
    glm::vec4 hintColour_{-1.0f};
};

}  // namespace sn
