/*
 * Fills a shop card from the room's offer and carries a purchase through to the room. Show turns
 * the card's position into a piece, its prices and its button states. Price buys at once, while
 * Discount asks for an ad and the purchase follows when DiscountAd is called. Both end in Buy,
 * which tests the balance, and then Reset, which records the purchase in the save before changing
 * the scene.
 */
#include "home/Build.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "ads/AdMiddleware.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "home/DragMap.h"
#include "home/HomeLedger.h"
#include "home/Room.h"
#include "home/UIManager.h"
#include "services/AudioManager.h"
#include "services/DataManager.h"
#include "state/DailyProgress.h"
#include "state/Save.h"

namespace sn {

namespace {
// Light enough to read at 4.5:1 on the price buttons' dark faces.
constexpr glm::vec4 kUnaffordable{1.0f, 0.64f, 0.64f, 1.0f};
constexpr glm::vec4 kDiscountAffordable{1.0f, 0.67058825f, 0.44313726f, 1.0f};
constexpr glm::vec4 kFullAffordable{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

// The clamp lets callers index per-room data, such as save->timer, without a range test of their
// own. Room 0 stands in while there is no UIManager.
int Build::Room() const {
    return UIManager::instance ? std::clamp(UIManager::instance->roomIndex, 0, rules::kRoomCount - 1) : 0;
}

void Build::OnShown() {
    Show();
}

// The whole name has to be a number: "3" gives index 2, while "3a", "0", an empty name or an
// overflowing number falls back to index 0. The warning is logged once per card, since Show calls
// this on each refresh.
void Build::ReadIndex() {
    const std::string& name = GetNode().name;
    int number = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec != std::errc() || end != name.data() + name.size() || number < 1) {
        if (!nameWarned_)
            LogWarnF("Build: card \"{}\" is not named after its position 1, 2, ...; it shows the first",
                     name);
        nameWarned_ = true;
        number = 1;
    }
    index = number - 1;
}

void Build::Show() {
    Save* save = Save::instance;
    DataManager* dm = DataManager::instance;
    if (!save || !dm) {
        LogMissing("Build::Show", !save ? "the save (Save)" : "the catalogue (DataManager)");
        return;
    }
    // Read here too, not only when shown: a card the shop has not shown yet is refreshed by a redraw,
    // and showing it below would change the position the offer was checked for.
    ReadIndex();
    const int r = Room();
    const std::vector<int>& offer = save->Offer(r);
    // A card past the end of a shortened offer hides itself: with two pieces left, the card at
    // index 2 goes. A later Show with a longer offer brings it back.
    if (int(offer.size()) < index + 1) {
        GetNode().SetActive(false);
        return;
    }
    GetNode().SetActive(true);
    const int f = offer[size_t(index)];
    const auto& prices = dm->Prices(r);
    const auto& names = dm->Names(r);
    const auto& pictures = dm->Pictures(r);
    // Pieces count from 1 and the catalogue lists from 0, so piece 3 reads entry 2.
    const size_t at = size_t(f - 1);
    originalP = at < prices.size() ? prices[at] : 0;
    // Integer division rounds the half price down: 25 becomes 12.
    currentP = originalP / 2;
    if (nameText) nameText->text = at < names.size() ? names[at] : std::string();
    if (commodities && at < pictures.size()) commodities->sprite.texture = pictures[at];
    const std::string full = fmt::format("{}", originalP);
    if (originalPriceOne) originalPriceOne->text = full;
    if (originalPriceTwo) originalPriceTwo->text = full;
    if (currentPrice) currentPrice->text = fmt::format("{}", currentP);
    const int coins = dm->ReadCoinData();
    // The two prices are judged separately. With 30 coins and a full price of 50, the discount
    // button works at 25 while the full-price one is disabled.
    const bool discountOk = coins >= currentP, fullOk = coins >= originalP;
    if (currentPrice) currentPrice->color = discountOk ? kDiscountAffordable : kUnaffordable;
    if (currentPriceBtn) currentPriceBtn->interactable = discountOk;
    if (originalPriceTwo) originalPriceTwo->color = fullOk ? kFullAffordable : kUnaffordable;
    if (originalPriceBtn) originalPriceBtn->interactable = fullOk;
    if (incomeText) incomeText->text = fmt::format("+{}", kIncomeGain);
    income = kIncomeGain;
}

void Build::OnFrame() {
    UIManager* ui = UIManager::instance;
    Save* save = Save::instance;
    if (!ui || !ui->timerText || !save) return;
    // Hours, then minutes, are taken off the remaining seconds and the fraction is dropped: 3725.9
    // leaves 125.9 after one hour and 5.9 after two minutes, shown as 01:02:05.
    float t = save->timer[size_t(Room())];
    const int h = int(t) / 3600;
    t -= float(h * 3600);
    const int m = int(t) / 60;
    t -= float(m * 60);
    ui->timerText->text = fmt::format("{:02}:{:02}:{:02}", h, m, int(t));
}

void Build::Price() {
    Buy(originalP, false);
}

void Build::Discount() {
    // The selection is the element last pressed, so it is stored before the ad is requested, ahead
    // of any later press.
    if (DataManager::instance) DataManager::instance->button = GetEngine().events.Selected();
    // The reward comes back through the ad facade's Discount handler, which calls DiscountAd.
    if (AdMiddleware::_adMiddleware) AdMiddleware::_adMiddleware->ShowRewardAd(AdType::Discount);
}

void Build::DiscountAd() {
    Buy(currentP, true);
}

void Build::Buy(int price, bool afterAd) {
    Engine& e = GetEngine();
    // The buttons only offer what the balance covered when the card was filled; the offer may have
    // been redrawn since (while an ad played), so the balance is tested again at the payment.
    if (!Save::instance || !UIManager::instance) {
        LogMissing("Build::Buy", !Save::instance ? "the save (Save)" : "the home interface (UIManager)");
        return;
    }
    const int coins = HomeLedger::Balance(e);
    if (coins < price) {
        LogWarnF("Build: {} coins do not pay for a piece at {}; nothing bought", coins, price);
        // Refills the card so its colours and buttons match the balance that was just refused.
        Show();
        return;
    }
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("buy");
    Node* point = UIManager::instance ? UIManager::instance->taskPoint : nullptr;
    // A discounted purchase steps both the AD and the Purchase counters; a full-price one steps
    // only Purchase.
    if (afterAd) DailyProgress::Step(e, "AD", 4, "Daily2", point);
    DailyProgress::Step(e, "Purchase", 2, "Daily3", point);
    Reset(price);
}

void Build::Reset(int price) {
    Save* save = Save::instance;
    UIManager* ui = UIManager::instance;
    if (!save || !ui) return;  // Buy has said which
    Engine& e = GetEngine();
    const int r = Room();
    // Tested before save->Buy, so that no coins are spent on a piece that has no room to appear
    // in.
    if (size_t(r) >= ui->room.size() || !ui->room[size_t(r)]) {
        LogMissing("Build::Reset", fmt::format("room {}'s node; nothing bought", r + 1));
        return;
    }
    Node& roomNode = *ui->room[size_t(r)];
    // One purchase for both stores: a stop at any moment leaves it made once or not at all.
    const std::optional<Save::Bought> bought = save->Buy(r, index, price, income);
    // An empty result leaves the room, the income text and the cards as they were.
    if (!bought) return;
    // The purchase is already recorded here, so a missing child costs only the effect and the
    // visible piece.
    obj = roomNode.Child(bought->piece);
    if (obj) {
        if (ui->eff) doll = e.Instantiate(*ui->eff, obj->Position(), glm::quat(1, 0, 0, 0), &roomNode);
        obj->SetActive(true);
    }
    // The type is qualified because inside Build the plain name Room finds the method.
    if (auto* room = roomNode.GetComponent<sn::Room>(); room && room->coinText)
        room->coinText->text = fmt::format("+{}", save->income[size_t(r)]);
    if (bought->offerShortened) GetNode().SetActive(false);
    ui->CoinShow();
    // A finished room closes the shop: the map is set to Exit, the close tween plays, and the
    // return skips refreshing the cards.
    if (bought->roomComplete) {
        if (DragMap* d = DragMap::instance) {
            d->curOperate = Operate::Exit;
            d->isMove = false;
        }
        if (Tween* close = ui->buildCloseTween.get()) close->Restart();
        return;
    }
    ui->ShowShopCards();
}

}  // namespace sn
