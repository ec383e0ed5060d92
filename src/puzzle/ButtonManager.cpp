/*
 * Handles the game scene's button presses, mostly by passing them to the shared controllers. The
 * ad buttons work in two stages: GetWinCoinDouble and AddFloor only request the ad, while
 * GetWinCoinDoubleAd and AddFloorAd grant the reward. Both ways of taking the win coins pay,
 * refresh the balance, hide the result elements and then schedule NextLevel, which advances the
 * progress before loading the scene.
 */
#include "puzzle/ButtonManager.h"

#include "ads/AdMiddleware.h"
#include "ads/AdType.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/tween/Tween.h"
#include "puzzle/GameControl.h"
#include "puzzle/LoadLevel.h"
#include "puzzle/UIControl.h"
#include "services/AudioManager.h"
#include "services/DataManager.h"
#include "services/SceneLoader.h"
#include "state/DailyProgress.h"
#include "state/LevelWin.h"
#include "state/Save.h"

namespace sn {

ButtonManager* ButtonManager::instance = nullptr;

namespace {

void Play(const char* sound) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(sound);
}

Node* RedPoint() {
    return UIControl::instance ? UIControl::instance->buildPoint : nullptr;
}

// Every method here that loads a scene calls this first, so the interface is unsubscribed before
// it is replaced.
void RemoveAction() {
    if (UIControl::instance) UIControl::instance->RemoveAction();
}

}  // namespace

void ButtonManager::OnCreated() {
    instance = this;
}

void ButtonManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

// On from the level just played: a play-testing level or the first level standing in for a stored
// one without a board.
int ButtonManager::PlayedLevel() {
    LoadLevel* played = LoadLevel::instance;
    // A missing LoadLevel or a level of 0 or less falls back to the stored number, or to 1 when
    // none is stored.
    return played && played->level > 0 ? played->level : GetEngine().Prefs().GetInt("nowLevel", 1);
}

void ButtonManager::Pay(int coins) {
    UIControl* ui = UIControl::instance;
    // The burst is only for show; the payment below goes ahead without an interface.
    if (ui) ui->CashFlyAni(ui->coin, ui->coinImg);
    LevelWin::Pay(GetEngine(), coins, PlayedLevel());
}

void ButtonManager::GetWinCoin() {
    Play("getCoin");
    if (!UIControl::instance)
        LogMissing("ButtonManager::GetWinCoin", "the game interface (UIControl); 0 coins paid");
    const int winCoin = UIControl::instance ? UIControl::instance->winCoin : 0;
    Pay(winCoin);
    for (Node* n : get)
        if (n) n->SetActive(false);
    // Comes after Pay, so the label is refreshed once the payment has been made.
    if (UIControl::instance) UIControl::instance->CoinShow();
    // Leaves one second for the coin burst to be seen before the scene changes.
    Invoke("NextLevel", 1.0f, [this] { NextLevel(); });
}

// The two ad buttons are clickable only while a rewarded ad is ready; the facade pays the purpose
// once the ad has been watched to the end, and nothing otherwise.
void ButtonManager::GetWinCoinDouble() {
    Play("click");
    if (AdMiddleware::_adMiddleware) AdMiddleware::_adMiddleware->ShowRewardAd(AdType::Win);
}

void ButtonManager::AddFloor() {
    Play("click");
    if (AdMiddleware::_adMiddleware) AdMiddleware::_adMiddleware->ShowRewardAd(AdType::Prop);
}

void ButtonManager::GetWinCoinDoubleAd() {
    Play("getCoin");
    DailyProgress::Step(GetEngine(), "AD", 4, "Daily2", RedPoint());
    if (!UIControl::instance)
        LogMissing("ButtonManager::GetWinCoinDoubleAd", "the game interface (UIControl); 0 coins paid");
    const int winCoin = UIControl::instance ? UIControl::instance->winCoin : 0;
    // Pays the whole doubled sum in one go, so a win of 30 pays 60; GetWinCoin is not called as
    // well.
    Pay(2 * winCoin);
    if (UIControl::instance) UIControl::instance->CoinShow();
    for (Node* n : get)
        if (n) n->SetActive(false);
    Invoke("NextLevel", 1.0f, [this] { NextLevel(); });
}

void ButtonManager::NextLevel() {
    // Reads the played level before EndPlayTest is called on the same LoadLevel.
    LevelWin::Advance(GetEngine(), PlayedLevel(), RedPoint());
    if (LoadLevel::instance) LoadLevel::instance->EndPlayTest();
    RemoveAction();
    GetEngine().scenes.LoadAsync(2);
}

void ButtonManager::AddFloorAd() {
    Engine& e = GetEngine();
    // One watched ad counts towards two daily tasks here, the ads seen and the props used.
    DailyProgress::Step(e, "AD", 4, "Daily2", RedPoint());
    DailyProgress::Step(e, "UseProp", 2, "Daily1", RedPoint());
    Play("prop");
    if (UIControl::instance && UIControl::instance->dead) UIControl::instance->dead->SetActive(false);
    if (GameControl::instance) GameControl::instance->AddFloor();
}

void ButtonManager::Build() {
    Play("click");
    RemoveAction();
    if (LoadLevel::instance) LoadLevel::instance->EndPlayTest();
    if (SceneLoader::instance) SceneLoader::instance->LoadScene("Build", nullptr);
}

void ButtonManager::Replay() {
    Play("click");
    RemoveAction();
    // The same board loads again as dealt: the attempt in progress is dropped.
    GetEngine().Saves().DeleteKey("Board");
    // Reloads whichever scene is active, so no scene number is fixed here.
    GetEngine().scenes.LoadAsync(GetEngine().scenes.ActiveBuildIndex());
}

void ButtonManager::CloseGet() {
    Play("click");
    // The tween is held weakly, so the press does nothing beyond the click if it has gone.
    if (UIControl::instance)
        if (Tween* t = UIControl::instance->getCloseTween.get()) t->Restart();
}

void ButtonManager::Undo() {
    Play("click");
    if (GameControl::instance) GameControl::instance->Undo();
}

void ButtonManager::SolverHint() {
    Play("click");
    if (GameControl::instance) GameControl::instance->AskHint();
}

}  // namespace sn
