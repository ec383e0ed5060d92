#include "app/Autoplay.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "home/UIManager.h"
#include "puzzle/GameControl.h"
#include "puzzle/UIControl.h"
#include "rules/Deal.h"
#include "rules/PlayState.h"
#include "state/Save.h"

namespace sn::app {
namespace {

// A rewarded ad that closed without paying leaves the result open this long before collecting.
constexpr double kUnpaidAdGrace = 1.0;

}  // namespace

Autoplay::Autoplay(Engine& engine, int levels, double pause, std::FILE* out)
    : engine_(engine), levels_(levels), out_(out), finger_(engine, pause) {}

void Autoplay::Fail(const std::string& why) {
    LogErrorF("autoplay: {}", why);
    failed_ = true;
}

void Autoplay::BeforeFrame() {
    if (done_ || failed_ || !finger_.Ready()) return;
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
        signIn_.Reset();
    }
    if (signIn_.Take(finger_)) return;
    Node* play = UIManager::instance ? UIManager::instance->gameBtn : nullptr;
    if (Finger::Clickable(play)) {
        homeCoins_ += engine_.Prefs().GetInt("Coin", 0) - homeCoinsBefore_;
        homeCoinsBefore_ = engine_.Prefs().GetInt("Coin", 0);
        finger_.TapElement(play);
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
    // The board as it stands, a resumed level in progress too: its floors still in play are solved
    // and the moves taken back to board order.
    std::vector<int> boardIndex;
    const rules::Deal deal = rules::LiveDeal(gc.Snapshot(), boardIndex);
    rules::SolveResult solved = solver_.Solve(deal);
    if (!solved.Solved())
        return Fail(fmt::format("level {} (template {}) has no solution", level_, template_));
    for (rules::Move& m : solved.moves) m = {boardIndex[size_t(m.from)], boardIndex[size_t(m.to)]};
    plan_ = std::move(solved.moves);
}

void Autoplay::OnGame() {
    GameControl* gc = GameControl::instance;
    UIControl* ui = UIControl::instance;
    if (!gc || !ui) return;
    if (engine_.scenes.Active() != levelScene_) {
        if (!gc->Ready()) return;  // a kept level in progress is not on the board yet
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
        if (Finger::Clickable(close) && !closingGet_ && ui->get->Child(0) &&
            ui->get->Child(0)->LocalScale().x > 0.99f) {
            closingGet_ = true;
            ++unlocks_;
            finger_.TapElement(close);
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
    finger_.Tap({p.x, p.y});
    if (tapsDone_ % 2 == 1) {
        fmt::print(out_, "move {} -> {}\n", m.from + 1, m.to + 1);
        std::fflush(out_);
    }
    ++tapsDone_;
}

void Autoplay::OnResult(Node& result) {
    Node* collect = result.Find("Collect");
    Node* twice = result.Find("Double");
    if (collected_) return;
    if (!askedDouble_ && Finger::Clickable(twice)) {
        askedDouble_ = true;
        finger_.TapElement(twice);
        return;
    }
    // Asked for the ad and it paid nothing: the result is still open once the ad has gone.
    if (askedDouble_) {
        const double now = engine_.time.RealTime();
        if (adGoneSince_ < 0.0) adGoneSince_ = now;
        if (now - adGoneSince_ < kUnpaidAdGrace) return;
    }
    if (Finger::Clickable(collect)) {
        collected_ = true;
        finger_.TapElement(collect);
    }
}

}  // namespace sn::app
