/*
 * Stands between game code and AdMobManager: it follows each shown rewarded ad until it has paid,
 * and keeps readiness and music in step with the adapter's reports. ShowRewardedAd records the
 * ad's id with its purpose; HandleShowResult and HandleRewardedAdClosed mark that record, and
 * whichever comes second pays it. Readiness reaches subscribers from ShowAdBtn in the Game and
 * Build scenes, and from OnFrame in any scene. The reports are expected on the thread that ran
 * OnCreated.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <atomic>

#include "ads/AdMobManager.h"
#include "engine/Engine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "services/AudioManager.h"

namespace sn {
namespace {

std::atomic<int> offMainLoopCalls{0};
// Enough to tell a late report of the last few ads from one of the ad on screen.
constexpr size_t kShownKept = 4;

}  // namespace

AdsManager* AdsManager::instance = nullptr;

int AdsManager::OffMainLoopCalls() {
    return offMainLoopCalls.load();
}

// Only counts and logs: the report that called it still goes on.
void AdsManager::CheckMainLoop(const char* what) const {
    if (std::this_thread::get_id() == mainThread_) return;
    ++offMainLoopCalls;
    LogErrorF("AdsManager::{} was called off the main loop", what);
}

void AdsManager::OnCreated() {
    if (instance && instance != this) {
        GetEngine().Destroy(&GetNode());
        return;
    }
    instance = this;
    mainThread_ = std::this_thread::get_id();
    KeepAcrossScenes();
}

void AdsManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void AdsManager::OnSceneStart() {
    if (instance != this) return;
    if (adMob) adMob->Init();
}

void AdsManager::OnFrame() {
    if (instance != this) return;
    // Catches changes that ShowAdBtn did not raise in the current scene. One it did raise comes
    // again: after HandleLoaded in Game, handlers get true at once and once more here, since temp
    // is still false.
    if (isLoaded != temp) RaiseRefreshAdBtn();
    temp = isLoaded;
}

void AdsManager::AddRefreshAdBtn(Behaviour& subscriber, std::function<void(bool)> handler) {
    // Removing first keeps one entry per subscriber, so subscribing again replaces the handler.
    RemoveRefreshAdBtn(subscriber);
    refreshAdBtn_.push_back({Weak<Behaviour>(&subscriber), std::move(handler)});
}

void AdsManager::RemoveRefreshAdBtn(Behaviour& subscriber) {
    std::erase_if(refreshAdBtn_,
                  [&](const Subscriber& s) { return !s.owner || s.owner.get() == &subscriber; });
}

size_t AdsManager::RefreshAdBtnCount() const {
    return size_t(std::count_if(refreshAdBtn_.begin(), refreshAdBtn_.end(),
                                [](const Subscriber& s) { return bool(s.owner); }));
}

void AdsManager::RaiseRefreshAdBtn() {
    // A handler may subscribe or leave; report to the subscribers of this moment.
    const std::vector<Subscriber> now = refreshAdBtn_;
    // The owner is checked on each turn, as an earlier handler may have destroyed it. One that
    // merely unsubscribed during this pass is still called from the copy.
    for (const Subscriber& s : now)
        if (s.owner && s.handler) s.handler(isLoaded);
}

void AdsManager::ShowAdBtn() {
    const std::string scene = GetEngine().scenes.ActiveName();
    if (scene == "Load") return;
    if ((scene == "Game" || scene == "Build") && RefreshAdBtnCount() > 0) RaiseRefreshAdBtn();
}

void AdsManager::ShowRewardedAd(AdType type) {
    adType = type;
    const uint64_t shownId = adMob ? adMob->ShowRewardedAd() : 0;
    if (shownId != 0) {
        shown_.push_back({shownId, type});
        // With four kept, showing a fifth drops the oldest; a reward reported for that one later
        // finds no record and pays nothing.
        if (shown_.size() > kShownKept) shown_.pop_front();
        isFinish = false;
    }
    isLoaded = false;
    ShowAdBtn();
}

void AdsManager::ShowInterstitialAd() {
    if (adMob) adMob->ShowInterstitialAd();
}

bool AdsManager::InterstitialAdIsLoad() const {
    return adMob && adMob->InterstitialIsLoaded();
}

void AdsManager::HandleLoaded() {
    CheckMainLoop("HandleLoaded");
    isLoaded = true;
    ShowAdBtn();
}

void AdsManager::HandleFailedToLoad() {
    CheckMainLoop("HandleFailedToLoad");
    isLoaded = false;
    ShowAdBtn();
}

void AdsManager::PauseMusic() {
    AudioManager* audio = AudioManager::Instance;
    if (!audio || !audio->MusicPlayer) return;
    // The position is read before Stop, for ResumeMusic to go back to.
    t = float(audio->MusicPlayer->Position());
    audio->MusicPlayer->Stop();
}

void AdsManager::ResumeMusic() {
    if (GetEngine().Prefs().GetInt("Voice", 1) != 1) return;
    AudioManager* audio = AudioManager::Instance;
    if (!audio || !audio->MusicPlayer) return;
    audio->MusicPlayer->SetPosition(t);
    audio->MusicPlayer->Play();
}

void AdsManager::HandleOpen(uint64_t /*adId*/) {
    CheckMainLoop("HandleOpen");
    PauseMusic();
    isLoaded = false;
    ShowAdBtn();
}

AdsManager::Shown* AdsManager::FindShown(uint64_t adId) {
    for (Shown& s : shown_)
        if (s.adId == adId) return &s;
    return nullptr;
}

void AdsManager::HandleShowResult(uint64_t adId) {
    CheckMainLoop("HandleShowResult");
    Shown* s = FindShown(adId);
    if (!s || s->paid) return;
    s->earned = true;
    if (!shown_.empty() && &shown_.back() == s) isFinish = true;
    // Reported after its close: it still pays that ad's own purpose, once.
    if (s->closed) Pay(*s);
}

void AdsManager::HandleRewardedAdClosed(uint64_t adId) {
    CheckMainLoop("HandleRewardedAdClosed");
    Shown* s = FindShown(adId);
    if (s && s->closed) return;  // the same close reported again
    // Done even when no record was found, because HandleOpen pauses the music without looking for
    // one.
    ResumeMusic();
    if (!s) return;
    s->closed = true;
    if (!s->earned) {
        isFinish = false;
        return;
    }
    // This cannot be a second payment: HandleShowResult pays only once closed is set, and it was
    // still unset on entry.
    Pay(*s);
}

void AdsManager::Pay(Shown& shown) {
    // Set before the handler runs, so a repeated report cannot pay again. The record is not
    // touched after the handler, which may show another ad and push it out.
    shown.paid = true;
    isFinish = false;
    const int index = int(shown.purpose);
    if (index >= 0 && index < int(rewardHandlers.size()) && rewardHandlers[size_t(index)]) {
        rewardHandlers[size_t(index)]();
        return;
    }
    LogMissing("AdsManager",
               fmt::format("the reward handler for ad purpose {}; a watched ad paid nothing", index));
}

void AdsManager::HandleInterstitialAdOpen() {
    CheckMainLoop("HandleInterstitialAdOpen");
    PauseMusic();
}

void AdsManager::HandleInterstitialAdClosed() {
    CheckMainLoop("HandleInterstitialAdClosed");
    GetEngine().time.SetTimeScale(1.0);
    ResumeMusic();
}

void AdsManager::HandleBannerAdLoad() {
    CheckMainLoop("HandleBannerAdLoad");
    bannerIsLoaded = true;
}

}  // namespace sn
