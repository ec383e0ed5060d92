/*
 * Takes the home scene from one room's view back to the overview, and loads the game scene.
 * Return() resets the drag mode, closes an open build panel and starts three routines side by
 * side. Two of them slide the other rooms back to their places around the current one, while the
 * third waits, resets the lights, shows the canvases and pulls the camera back. They look
 * UIManager up again after each wait, since it may be gone by then.
 */
#include "shell/ButtonControl.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "home/DragMap.h"
#include "shell/AudioManager.h"
#include "shell/Localization.h"
#include "shell/UIManager.h"

namespace sn {

namespace {
constexpr float kSlideGap = 0.15f;
constexpr float kOverviewLightRange = 5.0f;

void Click() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("click");
}
}  // namespace

void ButtonControl::Return() {
    Click();
    UIManager* ui = UIManager::instance;
    if (!ui) return;
    if (ui->returnBtn) ui->returnBtn->SetActive(false);
    DragMap* drag = DragMap::instance;
    if (drag) drag->curOperate = Operate::Scroll;
    if (ui->build && ui->build->ActiveInHierarchy()) {
        if (drag) drag->isMove = false;
        if (Tween* close = ui->buildCloseTween.get()) close->Restart();
    }
    // Until "Novice" is stored, the guiding hand moves to the game button. Its text is English
    // when there is no Localization, and stays as it was for AR.
    if (!GetEngine().Prefs().HasKey("Novice") && ui->hand && ui->gameBtn) {
        ui->hand->SetParent(ui->gameBtn, false);
        ui->hand->SetLocalPosition({30.0f, -50.0f, 0.0f});
        const Language l = Localization::Instance ? Localization::Instance->languageIsChinese : Language::EN;
        if (ui->handText && l == Language::EN) ui->handText->text = "Enter the game to earn more coins";
        if (ui->handText && l == Language::CN) ui->handText->text = "进入游戏赚取更多金币";
    }
    // Read once, so the slides and the delay in Build() work with the same highest room.
    const int k = ui->LastRoom();
    StartRoutine(RoomMoveUp(ui->roomIndex, k));
    StartRoutine(RoomMoveDown(ui->roomIndex));
    StartRoutine(Build(k));
}

// Places each room by its distance from room r, which stays where it is: with r = 1, room 3 goes
// to h plus two spacings. The gap after each start makes the rooms follow one another, nearest
// first.
Routine ButtonControl::RoomMoveUp(int r, int k) {
    for (int i = r + 1; i <= k; ++i) {
        UIManager* ui = UIManager::instance;
        if (!ui || !ui->room[size_t(r)]) co_return;
        const float h = ui->room[size_t(r)]->Position().y;
        if (Node* n = ui->room[size_t(i)]) tween::MoveY(*n, h + float(i - r) * UIManager::kRoomSpacing, 1.0f);
        co_await Wait(kSlideGap);
    }
}

// The mirror of RoomMoveUp(): i - r is negative here, so with r = 3, room 1 goes to h minus two
// spacings.
Routine ButtonControl::RoomMoveDown(int r) {
    for (int i = r - 1; i >= 0; --i) {
        UIManager* ui = UIManager::instance;
        if (!ui || !ui->room[size_t(r)]) co_return;
        const float h = ui->room[size_t(r)]->Position().y;
        if (Node* n = ui->room[size_t(i)]) tween::MoveY(*n, h + float(i - r) * UIManager::kRoomSpacing, 1.0f);
        co_await Wait(kSlideGap);
    }
}

Routine ButtonControl::Build(int k) {
    // With k = 4 this waits 1.2 s. The last of four slides starts after three gaps, at about 0.45
    // s, so the rooms are already moving when the camera pulls back.
    co_await Wait(double(k) * 0.3);
    UIManager* ui = UIManager::instance;
    if (!ui) co_return;
    for (int i = 0; i <= k && i < int(ui->lights.size()); ++i)
        if (Light* l = ui->lights[size_t(i)]) l->range = kOverviewLightRange;
    for (Node* n : ui->_canvas)
        if (n) n->SetActive(true);
    if (Camera* cam = ui->_Camera) {
        tween::Float(
            GetEngine(), *cam, [cam] { return cam->orthographicSize; },
            [cam](float s) { cam->orthographicSize = s; }, UIManager::kOverviewSize, 0.5f)
            .SetEase(Ease::OutBack)
            .OnComplete([c = Weak<Camera>(cam)] {
                // Sets the exact size once the easing ends, through a weak handle because the
                // camera may be gone by then.
                if (Camera* done = c.get()) done->orthographicSize = UIManager::kOverviewSize;
            });
        tween::MoveY(cam->GetNode(), UIManager::kOverviewHeight, 0.5f);
    }
}

void ButtonControl::Game() {
    Click();
    UIManager* ui = UIManager::instance;
    if (ui && ui->hand && !GetEngine().Prefs().HasKey("Novice")) ui->hand->SetActive(false);
    if (ui) ui->RemoveAction();
    GetEngine().scenes.LoadAsync("Game");
}

}  // namespace sn
