#include "app/Autoplay.h"

#include <map>

#include <fmt/format.h>

#include "daily/SignInManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "puzzle/GameControl.h"
#include "puzzle/UIControl.h"
#include "rules/Deal.h"
#include "shell/SceneLoader.h"
#include "shell/UIManager.h"
#include "state/Save.h"

namespace sn::app {
namespace {

// A rewarded ad that closed without paying leaves the result open this long before collecting.
constexpr double kUnpaidAdGrace = 1.0;

bool Clickable(Node* element) {
    if (!element || !element->ActiveInHierarchy()) return false;
    auto* b = element->GetComponent<Button>();
    return b && b->interactable;
}

}  // namespace

Autoplay::Autoplay(Engine& engine, int levels, double pause, std::FILE* out)
    : engine_(engine), levels_(levels), pause_(pause), out_(out) {}

void Autoplay::Fail(const std::string& why) {
    LogErrorF("autoplay: {}", why);
    failed_ = true;
}

void Autoplay::Tap(glm::vec2 p) {
    engine_.input.QueueDown(p);
    releasePending_ = true;
    releaseAt_ = p;
}

bool Autoplay::TapElement(Node* element) {
    glm::vec2 lo, hi;
    auto* rect = element ? element->GetComponent<UiRect>() : nullptr;
    if (!rect || !rect->ScreenRect(lo, hi)) return false;
    Tap((lo + hi) * 0.5f);
    return true;
}

void Autoplay::BeforeFrame() {
    if (done_ || failed_) return;
    // A tap is a press on one frame and the release on the next.
    if (releasePending_) {
        engine_.input.QueueUp(releaseAt_);
        releasePending_ = false;
        nextTapAt_ = engine_.time.RealTime() + pause_;
        return;
    }
    if (engine_.time.RealTime() < nextTapAt_) return;
    if (SceneLoader::instance && !SceneLoader::instance->LoadAble) return;
    // An ad on screen plays out by itself.
    if (engine_.input.Modal()) return;
    const std::string scene = engine_.scenes.ActiveName();
    if (scene == "Build")
        OnHome();
    else if (scene == "Game")
        OnGame();
}

void Autoplay::OnHome() {
    if (engine_.scenes.Active() != homeScene_) {
        homeScene_ = engine_.scenes.Active();
        homeCoinsBefore_ = engine_.Prefs().GetInt("Coin", 0);
        turnedCard_ = false;
    }
    // The day's sign-in opens over the home: turn one card, take its coins as they are.
    if (SignInManager* sign = SignInManager::instance;
        sign && sign->content && sign->content->ActiveInHierarchy()) {
        // The panel pops open: a card tapped while it grows has moved by the time the press is
        // read, so wait for the pop to end.
        UIManager* ui = UIManager::instance;
        const Tween* opening = ui ? ui->signOpenTween.get() : nullptr;
        if (opening && opening->IsPlaying()) return;
        if (!turnedCard_) {
            for (Node* card : sign->signBtn)
                if (Clickable(card)) {
                    turnedCard_ = true;
                    TapElement(card);
                    return;
                }
        }
        if (Node* receive = sign->content->Find("Receive"); turnedCard_ && Clickable(receive))
            TapElement(receive);
        return;
    }
    Node* play = UIManager::instance ? UIManager::instance->gameBtn : nullptr;
    if (Clickable(play)) {
        homeCoins_ += engine_.Prefs().GetInt("Coin", 0) - homeCoinsBefore_;
        homeCoinsBefore_ = engine_.Prefs().GetInt("Coin", 0);
        TapElement(play);
    }
}

void Autoplay::StartLevel() {
    GameControl& gc = *GameControl::instance;
    levelScene_ = engine_.scenes.Active();
    tapsDone_ = 0;
    askedDouble_ = false;
    collected_ = false;
    resultSeen_ = false;
    recorded_ = false;
    adGoneSince_ = -1.0;
    level_ = Save::instance ? Save::instance->level : 0;
    template_ = engine_.Prefs().GetInt("nowLevel", 1);
    // The board as dealt, colours numbered in the order they are met.
    rules::Deal deal;
    deal.capacity = gc.layerNum;
    std::map<std::string, int> colours;
    for (Node* floor : gc.floor) {
        std::vector<int> pieces;
        for (int i = 0; floor && i < floor->ChildCount(); ++i) {
            auto [it, added] = colours.try_emplace(floor->Child(i)->tag, int(colours.size()));
            pieces.push_back(it->second);
        }
        deal.floors.push_back(std::move(pieces));
    }
    rules::SolveResult solved = solver_.Solve(deal);
    if (!solved.Solved())
        return Fail(fmt::format("level {} (template {}) has no solution", level_, template_));
    plan_ = std::move(solved.moves);
}

void Autoplay::OnGame() {
    GameControl* gc = GameControl::instance;
    UIControl* ui = UIControl::instance;
    if (!gc || !ui) return;
    if (engine_.scenes.Active() != levelScene_) {
        // The level after the last one won is on the board: its reward is stored, and so is the
        // move to it.
        if (won_ >= levels_) {
            done_ = true;
            return;
        }
        StartLevel();
        if (failed_) return;
    }
    // A new illustration pops up over the result: "Great" closes it.
    if (ui->get && ui->get->ActiveInHierarchy()) {
        Node* close = ui->get->Find("Pop/Close");
        if (Clickable(close) && !closingGet_ && ui->get->Child(0) &&
            ui->get->Child(0)->LocalScale().x > 0.99f) {
            closingGet_ = true;
            ++unlocks_;
            TapElement(close);
        }
        return;
    }
    closingGet_ = false;
    for (Node* result : {ui->winOne, ui->winTwo}) {
        if (!result || !result->ActiveInHierarchy()) continue;
        if (!resultSeen_) {
            resultSeen_ = true;
            coinsBefore_ = engine_.Prefs().GetInt("Coin", 0);
        }
        return OnResult(*result);
    }
    if (resultSeen_) {
        // The result closed: the reward is stored; the next level follows by itself.
        if (!recorded_) {
            recorded_ = true;
            const int paid = engine_.Prefs().GetInt("Coin", 0) - coinsBefore_;
            ++won_;
            coinsPaid_ += paid;
            fmt::print(out_, "level {} template {} moves {} coins {}\n", level_, template_, plan_.size(),
                       paid);
            std::fflush(out_);
        }
        return;
    }
    if (gc->isEnd || gc->HasWon()) return;
    if (tapsDone_ >= plan_.size() * 2) return;  // the last merge and the win are under way
    const rules::Move& m = plan_[tapsDone_ / 2];
    const int index = tapsDone_ % 2 == 0 ? m.from : m.to;
    if (index < 0 || size_t(index) >= gc->floor.size() || !engine_.MainCamera())
        return Fail(fmt::format("level {}: no floor {} to tap", level_, index));
    const glm::vec3 p = engine_.MainCamera()->WorldToScreenPoint(gc->floor[size_t(index)]->Position() +
                                                                 glm::vec3(0.0f, 0.25f, 0.0f));
    Tap({p.x, p.y});
    ++tapsDone_;
}

void Autoplay::OnResult(Node& result) {
    Node* collect = result.Find("Collect");
    Node* twice = result.Find("Double");
    if (collected_) return;
    if (!askedDouble_ && Clickable(twice)) {
        askedDouble_ = true;
        TapElement(twice);
        return;
    }
    // Asked for the ad and it paid nothing: the result is still open once the ad has gone.
    if (askedDouble_) {
        const double now = engine_.time.RealTime();
        if (adGoneSince_ < 0.0) adGoneSince_ = now;
        if (now - adGoneSince_ < kUnpaidAdGrace) return;
    }
    if (Clickable(collect)) {
        collected_ = true;
        TapElement(collect);
    }
}

}  // namespace sn::app
