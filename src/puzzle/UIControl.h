#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tween.h"

namespace sn {

class Node;
class Image;
class Text;
class Button;

// The interface controller of the game scene: references to its elements, the kept panel
// animations, the level title, coin displays and the coin burst.
class UIControl : public Behaviour {
  public:
    static UIControl* instance;

    Node* canvas = nullptr;
    Weak<Tween> panelOpenTween, panelCloseTween, setOpenTween, getOpenTween, getCloseTween;
    Node* set = nullptr;
    Node* continueBtn = nullptr;
    Node* winOne = nullptr;
    Node* winTwo = nullptr;
    Node* get = nullptr;
    const Template* coin = nullptr;
    Node* coinImg = nullptr;
    Node* selectLanguage = nullptr;
    Node* dead = nullptr;
    Node* hint = nullptr;
    Text* coinOneText = nullptr;
    Text* coinTwoText = nullptr;
    Text* silhouettesSchedule = nullptr;
    Text* winOneCoinText = nullptr;
    Text* winTwoCoinText = nullptr;
    Text* levelText = nullptr;
    Image* panel = nullptr;
    Image* silhouettes = nullptr;
    Image* silhouettesMask = nullptr;
    Image* unlockSilhouettes = nullptr;
    std::vector<Node*> setMember;
    int winCoin = 0;
    Node* addFloor = nullptr;
    const Template* effs = nullptr;
    Node* buildPoint = nullptr;
    std::vector<Button*> btn;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

    void LevelTitle();
    void RefreshAdBtn(bool isLoaded);
    void RemoveAction();
    void CoinShow();
    void CashFlyAni(const Template* obj, Node* image);

  private:
    void BuildPanelAnimations();
    float radius_ = 0.5f;               // of the coin burst, in this scene's canvas units
    std::vector<glm::vec4> btnColour_;  // the ad buttons' colours while available
};

}  // namespace sn
