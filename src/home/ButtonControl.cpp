/*
 * Handles the home screen's buttons: settings toggles, language, the task and illustration panels,
 * and leaving a room or the scene. Handlers find the interface through UIManager::instance and
 * tolerate its absence. Settings live in the preference store, and the pictures are redrawn from
 * there or from Localization. Return is the longest path: it closes the shop, then starts three
 * routines that spread the rooms apart and pull the camera back to the overview.
 */
#include "home/ButtonControl.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "home/CreditsPanel.h"
#include "home/DragMap.h"
#include "home/UIManager.h"
#include "services/AudioManager.h"
#include "services/DataManager.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"
#include "state/Save.h"

namespace sn {

namespace {
// Seconds between the starts of neighbouring rooms' slides; each slide lasts 1 second, so they
// overlap.
constexpr float kSlideGap = 0.15f;
constexpr float kOverviewLightRange = 5.0f;

void Click() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("click");
}

// The tween is held weakly, so one that no longer exists is skipped.
void Replay(const Weak<Tween>& t) {
    if (Tween* tw = t.get()) tw->Restart();
}

// Image and sprite indexes are both range-checked, so a list filled only in part leaves the old
// picture in place.
void Face(UIManager& ui, size_t image, size_t sprite) {
    if (image < ui.setImg.size() && sprite < ui.setSp.size() && ui.setImg[image])
        ui.setImg[image]->sprite = ui.setSp[sprite];
}

// A stored setting, 1 on and 0 off; a missing key reads as on.
bool On(PreferenceStore& p, const char* key) {
    return p.GetInt(key, 1) != 0;
}

// A settings toggle: its stored key, the settings image that shows it with its "on" picture (the
// "off" picture is the next one), and the player it mutes, if any.
struct Toggle {
    const char* key;
    size_t image;
    size_t onSprite;
    std::unique_ptr<AudioPlayer> AudioManager::*player;
};
// Pictures come in on/off pairs: Sound uses sprites 0 and 1, Music 2 and 3, Vibrations 4 and 5.
// Vibrations has no player, so Flip only stores and shows it.
constexpr Toggle kSound{"Sound", 0, 0, &AudioManager::SoundPlayer};
constexpr Toggle kMusic{"Music", 1, 2, &AudioManager::MusicPlayer};
constexpr Toggle kVibrations{"Vibrations", 2, 4, nullptr};

void ShowToggle(UIManager& ui, const Toggle& t, bool on) {
    Face(ui, t.image, on ? t.onSprite : t.onSprite + 1);
}

void Flip(PreferenceStore& p, const Toggle& t) {
    Click();
    // A missing key reads as on, so the first press on a fresh install stores 0 and mutes. The
    // value is stored even when there is no audio manager or interface to update.
    const bool on = !On(p, t.key);
    p.SetInt(t.key, on ? 1 : 0);
    if (AudioManager* audio = AudioManager::Instance; audio && t.player)
        if (AudioPlayer* player = (audio->*t.player).get()) player->SetVolume(on ? 1.0f : 0.0f);
    if (UIManager* ui = UIManager::instance) ShowToggle(*ui, t, on);
}

void SetPicture(UIManager& ui, size_t icon, size_t sprite) {
    if (icon >= ui.countryIcon.size() || sprite >= ui.countryIconSp.size() || !ui.countryIcon[icon]) return;
    ui.countryIcon[icon]->sprite = ui.countryIconSp[sprite];
    // Has to follow the sprite change, because the size is taken from the sprite now set.
    ui.countryIcon[icon]->SetNativeSize();
}

// The settings' language button wears the flag of the language in use.
constexpr size_t kLanguageFace = 3;
void ShowLanguageFace(UIManager& ui, bool chinese) {
    // Sprites 1 and 3 are the ones LanguageStatus gives to the chosen language's icon, so the
    // button and the list agree.
    const size_t sprite = chinese ? 1 : 3;
    if (kLanguageFace < ui.setImg.size() && ui.setImg[kLanguageFace] && sprite < ui.countryIconSp.size())
        ui.setImg[kLanguageFace]->sprite = ui.countryIconSp[sprite];
}

void Show(const std::vector<Node*>& nodes, size_t i, bool shown) {
    if (i < nodes.size() && nodes[i]) nodes[i]->SetActive(shown);
}

}  // namespace

// Opens or closes the settings, depending on whether they are visible now. Opening rereads the
// stored toggles and the language, so the pictures match the current values.
void ButtonControl::Set() {
    Click();
    UIManager* ui = UIManager::instance;
    if (!ui || !ui->set) return;
    if (ui->set->ActiveInHierarchy()) {
        Replay(ui->panelCloseTween);
        ui->set->SetActive(false);
        for (Node* member : ui->setMember) {
            if (!member) continue;
            // Members return to their folded height here, because the opening branch restarts
            // setOpenTween without positioning them itself.
            member->SetLocalPosition({0.0f, kFoldedY, 0.0f});
            member->SetActive(false);
        }
        return;
    }
    if (ui->panel) ui->panel->GetNode().SetActive(true);
    Replay(ui->panelOpenTween);
    ui->set->SetActive(true);
    Replay(ui->setOpenTween);
    PreferenceStore& p = GetEngine().Prefs();
    for (const Toggle* t : {&kMusic, &kSound, &kVibrations}) ShowToggle(*ui, *t, On(p, t->key));
    if (const Localization* loc = Localization::Instance)
        ShowLanguageFace(*ui, loc->languageIsChinese == Language::CN);
}

void ButtonControl::Music() {
    Flip(GetEngine().Prefs(), kMusic);
}

void ButtonControl::Sound() {
    Flip(GetEngine().Prefs(), kSound);
}

void ButtonControl::Vibrations() {
    Flip(GetEngine().Prefs(), kVibrations);
}

// The first press opens the language list and marks the current choice. The press that closes it
// also calls DataManager::Languages, so that call waits until the list is dismissed.
void ButtonControl::Languages() {
    Click();
    UIManager* ui = UIManager::instance;
    if (!ui || !ui->selectLanguage) return;
    if (ui->selectLanguage->ActiveSelf()) {
        ui->selectLanguage->SetActive(false);
        if (DataManager* data = DataManager::instance) data->Languages();
        return;
    }
    ui->selectLanguage->SetActive(true);
    LanguageStatus();
}

// Each icon has a chosen and an unchosen picture: icon 0 uses sprites 1 and 0, icon 1 uses 3 and
// 2. The hook with the chosen icon's index is shown and the other hidden.
void ButtonControl::LanguageStatus() {
    UIManager* ui = UIManager::instance;
    Localization* loc = Localization::Instance;
    if (!ui || !loc) return;
    ShowLanguageFace(*ui, loc->languageIsChinese == Language::CN);
    if (loc->languageIsChinese == Language::CN) {
        SetPicture(*ui, 0, 1);
        SetPicture(*ui, 1, 2);
        Show(ui->hook, 0, true);
        Show(ui->hook, 1, false);
    } else if (loc->languageIsChinese == Language::EN) {
        SetPicture(*ui, 0, 0);
        SetPicture(*ui, 1, 3);
        Show(ui->hook, 1, true);
        Show(ui->hook, 0, false);
    }
}

// One handler serves both language buttons and tells them apart by the selected node's name.
// Chinese is stored as 0 and English as 1; with any other selection the language stays and only
// the display is refreshed.
void ButtonControl::LanguageSwitch() {
    Click();
    Node* selected = GetEngine().events.Selected();
    const std::string name = selected ? selected->name : std::string();
    Localization* loc = Localization::Instance;
    if (loc && (name == "Cn" || name == "En")) {
        const bool chinese = name == "Cn";
        GetEngine().Prefs().SetInt("CurrentLanguage", chinese ? 0 : 1);
        loc->SetLanguage(chinese ? "Chinese" : "English");
        loc->SetLanguageIsChinese(chinese ? Language::CN : Language::EN);
    }
    LanguageStatus();
}

void ButtonControl::Task() {
    Click();
    UIManager* ui = UIManager::instance;
    if (!ui || !ui->task) return;
    // Closing only restarts the tweens; unlike Set, this branch does not deactivate the node
    // itself.
    if (ui->task->ActiveInHierarchy()) {
        Replay(ui->panelCloseTween);
        Replay(ui->taskCloseTween);
        return;
    }
    if (ui->panel) ui->panel->GetNode().SetActive(true);
    Replay(ui->panelOpenTween);
    ui->task->SetActive(true);
    Replay(ui->taskOpenTween);
}

void ButtonControl::Illustrations() {
    Click();
    UIManager* ui = UIManager::instance;
    if (!ui || !ui->illustrations) return;
    if (ui->illustrations->ActiveInHierarchy()) {
        Replay(ui->panelCloseTween);
        ui->illustrations->SetActive(false);
        return;
    }
    // Opening the illustrations clears their notice in three places: the visible point, the flag
    // in the loaded save and the stored IsIll value, which therefore stay in agreement.
    if (ui->illPoint) ui->illPoint->SetActive(false);
    if (Save::instance) Save::instance->isIll = false;
    GetEngine().Saves().WriteBool("IsIll", false);
    if (ui->panel) ui->panel->GetNode().SetActive(true);
    Replay(ui->panelOpenTween);
    ui->illustrations->SetActive(true);
}

void ButtonControl::Credits() {
    Click();
    if (CreditsPanel::instance) CreditsPanel::instance->Toggle();
}

// Leaves a room for the overview. The map goes back to scrolling and an open shop is closed before
// the rooms and camera start moving.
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
    // Until the Novice key exists, the tutorial hand moves onto the game button, with its hint in
    // the current language.
    if (!GetEngine().Prefs().HasKey("Novice") && ui->hand && ui->gameBtn) {
        ui->hand->SetParent(ui->gameBtn, false);
        ui->hand->SetLocalPosition({30.0f, -50.0f, 0.0f});
        const Language l = Localization::Instance ? Localization::Instance->languageIsChinese : Language::EN;
        if (ui->handText && l == Language::EN) ui->handText->text = "Enter the game to earn more coins";
        if (ui->handText && l == Language::CN) ui->handText->text = "进入游戏赚取更多金币";
    }
    const int k = ui->LastRoom();
    // These run side by side: rooms above and below the current one slide away from it while Build
    // waits to move the camera.
    StartRoutine(RoomMoveUp(ui->roomIndex, k));
    StartRoutine(RoomMoveDown(ui->roomIndex));
    StartRoutine(Build(k));
}

// Starts with the nearest room and works outwards from room r, which stays put. With r = 1 and k =
// 3, room 2 goes one spacing above it, then room 3 two spacings. The interface is looked up again
// after each wait, since it may have gone meanwhile.
Routine ButtonControl::RoomMoveUp(int r, int k) {
    for (int i = r + 1; i <= k; ++i) {
        UIManager* ui = UIManager::instance;
        if (!ui || !ui->room[size_t(r)]) co_return;
        const float h = ui->room[size_t(r)]->Position().y;
        if (Node* n = ui->room[size_t(i)]) tween::MoveY(*n, h + float(i - r) * UIManager::kRoomSpacing, 1.0f);
        co_await Wait(kSlideGap);
    }
}

Routine ButtonControl::RoomMoveDown(int r) {
    for (int i = r - 1; i >= 0; --i) {
        UIManager* ui = UIManager::instance;
        if (!ui || !ui->room[size_t(r)]) co_return;
        const float h = ui->room[size_t(r)]->Position().y;
        // i - r is negative here, so rooms go below: from room 2, room 1 lands one spacing down
        // and room 0 two.
        if (Node* n = ui->room[size_t(i)]) tween::MoveY(*n, h + float(i - r) * UIManager::kRoomSpacing, 1.0f);
        co_await Wait(kSlideGap);
    }
}

Routine ButtonControl::Build(int k) {
    // The delay grows with the number of rooms. Leaving room 0 with k = 3, the slides start at
    // about 0, 0.15 and 0.3 seconds and the camera at 0.9.
    co_await Wait(double(k) * 0.3);
    UIManager* ui = UIManager::instance;
    if (!ui) co_return;
    for (int i = 0; i <= k && i < int(ui->lights.size()); ++i)
        if (Light* l = ui->lights[size_t(i)]) l->range = kOverviewLightRange;
    for (Node* n : ui->_canvas)
        if (n) n->SetActive(true);
    if (Camera* cam = ui->camera) {
        tween::Float(
            GetEngine(), *cam, [cam] { return cam->orthographicSize; },
            [cam](float s) { cam->orthographicSize = s; }, UIManager::kOverviewSize, 0.5f)
            .SetEase(Ease::OutBack)
            .OnComplete([c = Weak<Camera>(cam)] {
                if (Camera* done = c.get()) done->orthographicSize = UIManager::kOverviewSize;
            });
        tween::MoveY(cam->GetNode(), UIManager::kOverviewHeight, 0.5f);
    }
}

void ButtonControl::Game() {
    Click();
    UIManager* ui = UIManager::instance;
    // The hand is hidden only while the tutorial is unfinished, that is, while no Novice key is
    // stored.
    if (ui && ui->hand && !GetEngine().Prefs().HasKey("Novice")) ui->hand->SetActive(false);
    // Runs before the scene load is requested, while this interface is still at hand.
    if (ui) ui->RemoveAction();
    if (SceneLoader::instance) SceneLoader::instance->LoadScene("Game", nullptr);
}

}  // namespace sn
