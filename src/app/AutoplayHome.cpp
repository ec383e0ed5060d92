/*
 * Plays the home scene by taps: takes the sign-in, collects waiting income and buys pieces up to a
 * quota per room. BeforeFrame drives it once the finger is ready. It first books what the last tap
 * achieved, comparing the save and the coins with values noted before the tap, then acts on the
 * phase. The phases run from Overview through Entering, Shopping and Leaving back to Overview,
 * with timeouts for taps that had no effect.
 */
#include "app/AutoplayHome.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "home/Build.h"
#include "home/UIManager.h"
#include "services/DataManager.h"
#include "state/Save.h"

namespace sn::app {
namespace {

// A tap on a room that opened nothing in this long is taken as missed, and tried again.
constexpr double kEnterTimeout = 10.0;
// Misses in a row, since OnShop clears the count; after five, the next attempt to enter a room
// fails the run.
constexpr int kMissesAllowed = 5;

bool Shown(Node* n) {
    return n && n->ActiveInHierarchy();
}

}  // namespace

AutoplayHome::AutoplayHome(Engine& engine, int pieces, double pause, std::FILE* out)
    : engine_(engine), pieces_(pieces), out_(out), finger_(engine, pause) {}

void AutoplayHome::Fail(const std::string& why) {
    LogErrorF("autoplay-home: {}", why);
    failed_ = true;
}

void AutoplayHome::Line(const std::string& text) {
    fmt::print(out_, "{}\n", text);
    std::fflush(out_);
}

bool AutoplayHome::Affordable(int room) {
    const DataManager* data = DataManager::instance;
    if (!data || !Save::instance) return false;
    const int coins = engine_.Prefs().GetInt("Coin", 0);
    for (int f : Save::instance->Offer(room)) {
        const std::vector<int>& prices = data->Prices(room);
        // Piece numbers start at 1. With 100 coins and prices 150 and 80, piece 1 is checked
        // against 150 and fails, piece 2 against 80 and makes the room affordable.
        if (f >= 1 && size_t(f) <= prices.size() && prices[size_t(f - 1)] <= coins) return true;
    }
    return false;
}

// Gives the lowest room that is unfinished, under its quota and affordable, or -1. That -1 does
// not tell a lack of coins from a finished run, so OnOverview checks further. Both instances must
// exist, which BeforeFrame ensures.
int AutoplayHome::NextRoom() {
    const Save& save = *Save::instance;
    for (int r = 0; r <= UIManager::instance->LastRoom(); ++r)
        if (!save.isBuild[size_t(r)] && boughtIn_[size_t(r)] < pieces_ && Affordable(r)) return r;
    return -1;
}

void AutoplayHome::BeforeFrame() {
    if (done_ || failed_ || !finger_.Ready()) return;
    const double now = engine_.time.RealTime();
    if (engine_.scenes.ActiveName() != "Build" || !UIManager::instance || !Save::instance) return;
    // A fresh store or a new day opens the sign-in over the home: taken first, as the level bot does.
    if (signIn_.Take(finger_)) {
        // Noted once per sign-in; -1 means none is being measured. Going from 200 coins to 250 is
        // reported as a reward of 50.
        if (signInCoinsBefore_ < 0) signInCoinsBefore_ = engine_.Prefs().GetInt("Coin", 0);
        return;
    }
    if (signInCoinsBefore_ >= 0) {
        const int coins = engine_.Prefs().GetInt("Coin", 0);
        signedIn_ += coins - signInCoinsBefore_;
        Line(fmt::format("signed in reward {} coins {}", coins - signInCoinsBefore_, coins));
        signInCoinsBefore_ = -1;
    }
    if (!ready_) {
        ready_ = true;
        phaseSince_ = now;
        Line("home ready");
    }
    UIManager& ui = *UIManager::instance;
    Save& save = *Save::instance;
    const int coins = engine_.Prefs().GetInt("Coin", 0);
    if (incomeRoom_ >= 0) {
        // A cleared flag proves that the tap collected. If it is still set nothing is booked, and
        // OnOverview finds the room again.
        if (!save.isIncome[size_t(incomeRoom_)]) {
            ++collected_;
            income_ += coins - coinsBefore_;
            Line(fmt::format("collected room {} income {} coins {}", incomeRoom_ + 1, coins - coinsBefore_,
                             coins));
        }
        incomeRoom_ = -1;
    }
    if (cardTapped_) {
        cardTapped_ = false;
        const std::vector<int>& placed = save.Placed(room_);
        // A longer placed list proves the purchase, and the drop in coins is its price: 500 before
        // and 380 now gives 120. This must precede OnShop, which reads the updated boughtIn_.
        if (placed.size() > placedBefore_) {
            ++bought_;
            ++boughtIn_[size_t(room_)];
            spent_ += coinsBefore_ - coins;
            Line(fmt::format("bought room {} piece {} price {} coins {}", room_ + 1, placed.back(),
                             coinsBefore_ - coins, coins));
        }
    }
    switch (phase_) {
        case Phase::Overview:
            return OnOverview();
        case Phase::Entering:
            if (Shown(ui.build)) {
                phase_ = Phase::Shopping;
                phaseSince_ = now;
            } else if (now - phaseSince_ > kEnterTimeout) {
                // The room did not open (the tap was taken for something else): from the overview again.
                ++misses_;
                phase_ = Phase::Leaving;
                phaseSince_ = now;
            }
            return;
        case Phase::Shopping:
            return OnShop();
        case Phase::Leaving:
            // An exact comparison: the camera must have reached the overview constant itself, so a
            // zoom still under way does not count.
            if (ui.camera && ui.camera->orthographicSize == UIManager::kOverviewSize &&
                !Shown(ui.returnBtn)) {
                phase_ = Phase::Overview;
                phaseSince_ = now;
            } else if (now - phaseSince_ > kEnterTimeout) {
                // The return tap may have been lost, so it is repeated at each timeout while the
                // button shows.
                if (Shown(ui.returnBtn)) finger_.TapElement(ui.returnBtn);
                phaseSince_ = now;
            }
            return;
    }
}

void AutoplayHome::OnOverview() {
    UIManager& ui = *UIManager::instance;
    Save& save = *Save::instance;
    // With a last room of 4, the wait below is 1.0 + 0.15 * 4 + 0.5 = 2.1 seconds from the start
    // of the phase.
    const double now = engine_.time.RealTime();
    // The rooms slide back into place after a room view.
    if (now - phaseSince_ < 1.0 + 0.15 * ui.LastRoom() + 0.5) return;
    if (!ui.camera || ui.camera->orthographicSize != UIManager::kOverviewSize || Shown(ui.build)) return;
    const int k = ui.LastRoom();
    // Waiting income is taken before shopping, one room per call, as its coins can make the next
    // purchase possible.
    for (int r = 0; r <= k; ++r) {
        if (!save.isIncome[size_t(r)] || size_t(r) >= ui.img.size() || !ui.img[size_t(r)]) continue;
        coinsBefore_ = engine_.Prefs().GetInt("Coin", 0);
        if (finger_.TapElement(ui.img[size_t(r)]->GetNode().Parent())) {
            incomeRoom_ = r;
            return;
        }
    }
    const int r = NextRoom();
    if (r < 0) {
        bool pending = false;
        for (int i = 0; i <= k; ++i)
            pending = pending || (!save.isBuild[size_t(i)] && boughtIn_[size_t(i)] < pieces_);
        // A lack of coins alone does not end the run: no room may still want pieces, and income
        // must have been collected at least once.
        if (!pending && collected_ > 0) done_ = true;
        return;  // waits for income
    }
    if (misses_ >= kMissesAllowed) return Fail(fmt::format("room {} never opened its shop", r + 1));
    Node* roomNode = size_t(r) < ui.room.size() ? ui.room[size_t(r)] : nullptr;
    if (!roomNode) return Fail(fmt::format("no room {} in the home", r + 1));
    // A point on the room's floor, clear of its income control.
    const glm::vec3 p = ui.camera->WorldToScreenPoint(roomNode->Position() + glm::vec3(-0.3f, 0.35f, 0.0f));
    finger_.Tap({p.x, p.y});
    room_ = r;
    phase_ = Phase::Entering;
    phaseSince_ = now;
}

void AutoplayHome::OnShop() {
    UIManager& ui = *UIManager::instance;
    Save& save = *Save::instance;
    const double now = engine_.time.RealTime();
    misses_ = 0;
    if (Shown(ui.build) && !save.isBuild[size_t(room_)] && boughtIn_[size_t(room_)] < pieces_) {
        for (sn::Build* card : ui._build) {
            if (!card || !Finger::Clickable(card->originalPriceBtn)) continue;
            placedBefore_ = save.Placed(room_).size();
            coinsBefore_ = engine_.Prefs().GetInt("Coin", 0);
            if (finger_.TapElement(&card->originalPriceBtn->GetNode())) {
                // The phase stays Shopping, so BeforeFrame books this purchase and then comes back
                // here for the next card.
                cardTapped_ = true;
                return;
            }
        }
    }
    // Done here: bought enough, the coins ran short or the room is complete.
    if (Shown(ui.returnBtn)) finger_.TapElement(ui.returnBtn);
    phase_ = Phase::Leaving;
    phaseSince_ = now;
}

}  // namespace sn::app
