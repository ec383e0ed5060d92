#include "puzzle/ButtonManager.h"

#include "ads/AdMiddleware.h"
#include "ads/AdType.h"
#include "engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/tween/Tween.h"
#include "home/DataManager.h"
#include "puzzle/GameControl.h"
#include "puzzle/LoadLevel.h"
#include "puzzle/UIControl.h"
#include "shell/AudioManager.h"
#include "shell/SceneLoader.h"
#include "state/DailyProgress.h"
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

void ButtonManager::Pay(int coins) {
    UIControl* ui = UIControl::instance;
    if (ui) ui->CashFlyAni(ui->coin, ui->coinImg);
    const int balance = DataManager::instance ? DataManager::instance->ReadCoinData() : 0;
    GetEngine().Prefs().SetInt("Coin", balance + coins);
}

void ButtonManager::GetWinCoin() {
    Play("getCoin");
    const int winCoin = UIControl::instance ? UIControl::instance->winCoin : 0;
    Pay(winCoin);
    for (Node* n : get)
        if (n) n->SetActive(false);
    if (UIControl::instance) UIControl::instance->CoinShow();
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
    const int winCoin = UIControl::instance ? UIControl::instance->winCoin : 0;
    Pay(2 * winCoin);
    if (UIControl::instance) UIControl::instance->CoinShow();
    for (Node* n : get)
        if (n) n->SetActive(false);
    Invoke("NextLevel", 1.0f, [this] { NextLevel(); });
}

void ButtonManager::NextLevel() {
    Engine& e = GetEngine();
    DailyProgress::Step(e, "Levels", 9, "Daily0", RedPoint());
    // On from the level just played: a play-testing level or the first level standing in for a
    // stored one without a board.
    LoadLevel* played = LoadLevel::instance;
    const int now = played && played->level > 0 ? played->level : e.Prefs().GetInt("nowLevel", 1);
    if (played) played->EndPlayTest();
    // Templates 1 to 4 play once, then 5 to 55 in a loop.
    e.Prefs().SetInt("nowLevel", now == 55 ? 5 : now + 1);
    // The finished board goes with the level it belonged to.
    e.Saves().Begin();
    e.Saves().DeleteKey("Board");
    if (Save* save = Save::instance) {
        save->level += 1;
        e.Saves().WriteInt("Level", save->level);
    }
    e.Saves().Commit();
    RemoveAction();
    e.scenes.LoadAsync(2);
}

void ButtonManager::AddFloorAd() {
    Engine& e = GetEngine();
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
    GetEngine().scenes.LoadAsync(GetEngine().scenes.ActiveBuildIndex());
}

void ButtonManager::CloseGet() {
    Play("click");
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
