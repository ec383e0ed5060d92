#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tween.h"

namespace sn {

class Node;
class Image;
class Button;

// What the game's and the home's interface controllers have in common: the canvas, the dimming
// panel, the settings fan, the balance icon with its coin burst, and the ad buttons that follow the
// rewarded ad's readiness.
class CanvasControl : public Behaviour {
  public:
    Node* canvas = nullptr;
    Weak<Tween> panelOpenTween, panelCloseTween, setOpenTween;
    Node* set = nullptr;
    Node* continueBtn = nullptr;
    const Template* coin = nullptr;
    Node* coinImg = nullptr;
    Node* selectLanguage = nullptr;
    Image* panel = nullptr;
    std::vector<Node*> setMember;
    std::vector<Button*> btn;

    virtual void RefreshAdBtn(bool isLoaded) = 0;
    void RemoveAction();
    void CashFlyAni(const Template* obj, Node* image);

  protected:
    explicit CanvasControl(float burstRadius) : radius_(burstRadius) {}

    // A panel animation built once, paused, on real time, replayed from its first start values.
    static Weak<Tween> Keep(Tween& t);
    // The panel fades in to a dim backdrop and fades out before it hides.
    void BuildPanelFade();
    // Applies the ad's readiness now and follows it until RemoveAction.
    void FollowAdReadiness();

  private:
    float radius_;  // of the coin burst, in the scene's canvas units
};

}  // namespace sn
