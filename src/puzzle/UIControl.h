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

    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

    void LevelTitle();
    void RefreshAdBtn(bool isLoaded) override;
    void CoinShow();

  private:
    void BuildPanelAnimations();
    std::vector<glm::vec4> btnColour_;  // the ad buttons' colours while available
};

}  // namespace sn
