/*
 * Turns a node's name into a room number, then answers taps and income presses for that room. A
 * tap has to pass a row of checks; it then either goes straight to UIManager::Build or starts
 * three routines together, two that slide other rooms aside and one that waits before calling
 * UIManager::Build. The chosen room is handed over through UIManager's roomIndex, while income and
 * timers come from the shared Save.
 */
#include "home/Room.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "home/DragMap.h"
#include "home/HomeLedger.h"
#include "home/UIManager.h"
#include "services/AudioManager.h"
#include "services/Localization.h"
#include "state/Save.h"

namespace sn {

namespace {
constexpr float kRoomAway = 10.0f;
constexpr float kSlideGap = 0.15f;
constexpr float kEnteredLightRange = 7.0f;

Language CurrentLanguage() {
    return Localization::Instance ? Localization::Instance->languageIsChinese : Language::EN;
}
}  // namespace

void Room::OnSceneStart() {
    const std::string& name = GetNode().name;
    int parsed = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), parsed);
    // The whole name has to be the number: "3" gives room 3, while "3b" stops short of the end,
    // "-1" is negative and an empty name does not parse, so these fall back to room 0.
    if (ec != std::errc() || end != name.data() + name.size() || parsed < 0 || parsed >= rules::kRoomCount) {
        LogWarnF("Room: node \"{}\" is not named after a room 0 to 4; it counts as room 0", name);
        parsed = 0;
    }
    index = parsed;
    Save* save = Save::instance;
    if (!save) {
        LogMissing("Room", "the save (Save); the room shows none of its pieces");
        return;
    }
    if (coinText) coinText->text = fmt::format("+{}", save->income[size_t(index)]);
    for (int f : save->Placed(index))
        if (Node* piece = GetNode().Child(f)) piece->SetActive(true);
}

void Room::OnTapped() {
    UIManager* ui = UIManager::instance;
    if (!ui || ui->IsPointerOverGameObject()) return;
    // These buttons come on before the remaining checks, so they appear even when the tap goes no
    // further.
    for (Node* n : ui->buildBtn)
        if (n) n->SetActive(true);
    Engine& e = GetEngine();
    if (!e.Prefs().HasKey("Novice") && ui->hand && ui->returnBtn) {
        ui->hand->SetParent(ui->returnBtn, false);
        ui->hand->SetLocalPosition({30.0f, -50.0f, 0.0f});
        if (ui->handText) {
            const Language l = CurrentLanguage();
            if (l == Language::EN) ui->handText->text = "Return to the global";
            if (l == Language::CN) ui->handText->text = "返回全局";
        }
    }
    if (ui->build && ui->build->ActiveInHierarchy()) return;
    const float drag = DragMap::instance ? DragMap::instance->dragDis : 0.0f;
    // The drag distance is signed, so both directions are tested; without a DragMap it counts as
    // 0, a plain tap.
    if (drag > DragMap::kTapTolerance || drag < -DragMap::kTapTolerance) return;
    if (ui->panel && ui->panel->GetNode().ActiveInHierarchy()) return;
    for (Node* n : ui->_canvas)
        if (n) n->SetActive(false);
    // An exact comparison works here because the zoom in UIManager::Build ends by writing this
    // very constant.
    if (ui->camera && ui->camera->orthographicSize == UIManager::kRoomViewSize) {
        ui->Build();
        return;
    }
    // Set before the routines start: UIManager::Build reads roomIndex for the camera height and
    // for the room's finished flag.
    ui->roomIndex = index;
    ui->roomObj = &GetNode();
    const int k = ui->LastRoom();
    StartRoutine(RoomMoveUp(index, k));
    StartRoutine(RoomMoveDown(index));
    StartRoutine(Build(index, k));
}

Routine Room::RoomMoveUp(int r, int k) {
    // Runs from the highest unlocked room down to the one above r. With k = 3 and r = 1, room 3
    // starts at once and room 2 after 0.15 s; with r = k nothing moves.
    for (int i = k; i > r; --i) {
        // Fetched again on each pass, as the controller may have gone during the wait.
        UIManager* ui = UIManager::instance;
        if (!ui) co_return;
        if (Node* n = ui->room[size_t(i)]) tween::MoveY(*n, n->Position().y + kRoomAway, 1.0f);
        co_await Wait(kSlideGap);
    }
}

Routine Room::RoomMoveDown(int r) {
    for (int i = 0; i < r; ++i) {
        UIManager* ui = UIManager::instance;
        if (!ui) co_return;
        if (Node* n = ui->room[size_t(i)]) tween::MoveY(*n, n->Position().y - kRoomAway, 1.0f);
        co_await Wait(kSlideGap);
    }
}

Routine Room::Build(int r, int k) {
    // The two slides take k - r and r steps, neither more than k for an unlocked room, so this
    // wait outlasts their last start. With k = 4 it is 0.6 s; the one-second moves may still be
    // running.
    co_await Wait(double(k) * kSlideGap);
    UIManager* ui = UIManager::instance;
    if (!ui) co_return;
    if (size_t(r) < ui->lights.size() && ui->lights[size_t(r)])
        ui->lights[size_t(r)]->range = kEnteredLightRange;
    if (ui->returnBtn) ui->returnBtn->SetActive(true);
    ui->Build();
}

void Room::Income() {
    Save* save = Save::instance;
    UIManager* ui = UIManager::instance;
    if (!save) {
        LogMissing("Room::Income", "the save (Save); nothing collected");
        return;
    }
    const size_t r = size_t(index);
    if (save->isIncome[r]) {
        if (AudioManager::Instance) AudioManager::Instance->PlaySound("getCoin");
        if (eff) eff->SetActive(true);
        HomeLedger::CollectIncome(*save, index);
        if (ui) {
            ui->SetIncomeFill(index, 0.0f);
            ui->CoinShow();
        }
        return;
    }
    // Drops the hide left from an earlier tap; otherwise a second tap after 2 s would lose its
    // label 1 s later instead of after the full hold.
    CancelInvoke("Get");
    float t = save->times[r];
    // Splits a local copy of the seconds, dropping fractions: 5025.6 gives 1 h, leaves 1425.6 for
    // 23 min, then 45 s, shown as 01:23:45.
    const int h = int(t) / 3600;
    t -= float(h * 3600);
    const int m = int(t) / 60;
    t -= float(m * 60);
    const int s = int(t);
    if (ui && ui->timesText) {
        const Language l = CurrentLanguage();
        if (l == Language::EN) ui->timesText->text = fmt::format("Available in {:02}:{:02}:{:02}", h, m, s);
        if (l == Language::CN) ui->timesText->text = fmt::format("{:02}:{:02}:{:02}后可领取", h, m, s);
    }
    if (ui && ui->timesTextObj) ui->timesTextObj->SetActive(true);
    Invoke("Get", kCountdownHold, [this] { Get(); });
}

void Room::Get() {
    if (UIManager* ui = UIManager::instance; ui && ui->timesTextObj) ui->timesTextObj->SetActive(false);
}

}  // namespace sn
