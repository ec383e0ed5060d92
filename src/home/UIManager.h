#pragma once
#include <vector>

#include "daily/DailyInterface.h"
#include "engine/core/Object.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "interface/CanvasControl.h"
#include "services/HomeInterface.h"

namespace sn {

class Node;
class Camera;
class Image;
class Text;
class Button;
class Light;
class Build;
class DailyTasks;

// The interface controller of the home scene: every panel, label, room node and room light, the
// home camera, the kept panel animations, the zoom from the overview into a room view and the
// opening of the furniture shop.
class UIManager : public CanvasControl, public HomeInterface, public DailyInterface {
  public:
    static UIManager* instance;

    // The rooms stand this far apart; the camera looks at a room from this far above it.
    static constexpr float kRoomSpacing = 1.07f;
    static constexpr float kCameraAbove = 1.7f;
    static constexpr float kOverviewSize = 3.0f;
    static constexpr float kRoomViewSize = 2.0f;
    static constexpr float kOverviewHeight = 4.0f;

    UIManager() : CanvasControl(150.0f) {}

    Node* timesTextObj = nullptr;
    Camera* camera = nullptr;
    Weak<Tween> taskOpenTween, taskCloseTween, signOpenTween, signCloseTween, buildOpenTween, buildCloseTween;
    Node* task = nullptr;
    Node* sign = nullptr;
    Node* illustrations = nullptr;
    Node* build = nullptr;
    Node* buildBg = nullptr;
    Node* roomObj = nullptr;
    Node* roomManager = nullptr;
    Node* returnBtn = nullptr;
    Text* coinText = nullptr;
    Text* timerText = nullptr;
    Text* timesText = nullptr;
    Text* handText = nullptr;
    std::vector<Node*> hook;
    std::vector<Node*> room;
    std::vector<Sprite> setSp;
    std::vector<Image*> setImg;
    std::vector<Image*> countryIcon;
    std::vector<Sprite> countryIconSp;
    DailyTasks* ad = nullptr;
    int roomIndex = 0;
    std::vector<Light*> lights;
    std::vector<sn::Build*> _build;
    std::vector<Node*> _canvas;
    std::vector<Image*> img;
    Node* hand = nullptr;
    const Template* eff = nullptr;
    Node* taskPoint = nullptr;
    Node* illPoint = nullptr;
    Node* gameBtn = nullptr;
    std::vector<Node*> buildBtn;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

    void RefreshAdBtn(bool isLoaded) override;
    void CoinShow() override;
    void Build();
    void Task() override;
    bool IsPointerOverGameObject();

    // The highest unlocked room, k, kept within the rooms there are.
    int LastRoom() const;

    // HomeInterface, for the room timers.
    void ShowShopCards() override;
    void SetIncomeFill(int room, float fill) override;

    // DailyInterface, for the sign-in and the daily tasks.
    void OpenSignPanel() override;
    void CloseSignPanel() override;
    void CoinBurst() override;
    Node* TaskPoint() override { return taskPoint; }
    DailyTasks* AdTask() override { return ad; }
    Node* Hand() override { return hand; }
    Text* HandText() override { return handText; }

  private:
    void BuildPanelAnimations();
    // The settings buttons spring out one after another once the continue button has slid in.
    void FanOut(size_t member);
    void OpenShop();
    void SettleRoomView();
};

}  // namespace sn
