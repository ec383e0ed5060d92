/*
 * Offers a daily reward and pays it once. Scene start compares the stored sign-in date with the
 * clock; on a new day the task keys are cleared and the panel opens. Turning a card draws the
 * amount and then brings in the claim buttons. Both claims, plain or doubled after an ad, end in
 * Pay, which stores the date with the coins and closes the panel. Two flags keep the order: isTurn
 * admits one card per opening, isReceiveReward a single claim.
 */
#include "daily/SignInManager.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "ads/AdMiddleware.h"
#include "daily/DailyInterface.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "services/AudioManager.h"
#include "services/Localization.h"
#include "state/Coins.h"
#include "state/DailyProgress.h"

namespace sn {

SignInManager* SignInManager::instance = nullptr;

SignInManager::SignInManager(Clock c) : clock(std::move(c)) {}

void SignInManager::OnCreated() {
    instance = this;
}

void SignInManager::OnDestroyed() {
    // A newer manager may have registered already; destroying the older one then leaves the newer
    // pointer in place.
    if (instance == this) instance = nullptr;
}

void SignInManager::OnSceneStart() {
    DailyReward();
}

bool SignInManager::IsOneDay(std::int64_t t1, std::int64_t t2) {
    return Clock::DayNumber(t1) == Clock::DayNumber(t2);
}

void SignInManager::DailyReward() {
    PreferenceStore& prefs = GetEngine().Prefs();
    if (!prefs.HasKey("signInTime")) {
        OpenDetail();
        return;
    }
    const std::optional<std::int64_t> last = Clock::ParseUtcDate(prefs.GetString("signInTime"));
    if (!last) {
        // Unreadable (logged by the parser): offered as on a first run, and nothing of the day's
        // progress is cleared on its account.
        OpenDetail();
        return;
    }
    if (IsOneDay(clock.Now(), *last)) return;
    // Claim marks and counters go together, so each task starts again from 0 and unpaid.
    // signInTime stays as it is until Pay writes it.
    for (const char* key : {"Daily0", "Daily1", "Daily2", "Daily3", "Levels", "UseProp", "AD", "Purchase"})
        prefs.DeleteKey(key);
    Invoke("OpenDetail", 0.5f, [this] { OpenDetail(); });
}

void SignInManager::OpenDetail() {
    isOpen_ = true;
    offeredAt_ = clock.Now();
    if (DailyInterface* ui = DailyInterface::instance) ui->OpenSignPanel();
    isTurn = true;
    // The listeners hold weak handles and resolve them on each press, so a press after the manager
    // or the card is gone does nothing.
    Weak<SignInManager> self(this);
    for (Node* card : signBtn) {
        if (!card) continue;
        Weak<Node> c(card);
        if (auto* b = card->GetComponent<Button>())
            b->AddListener([self, c] {
                if (SignInManager* s = self.get()) s->TurnCard(c.get());
            });
    }
}

// Both buttons are locked as soon as a scaling starts. Only the call that shows them passes
// interactableAfter; the end of Receive's tween then unlocks the two together, so neither can be
// pressed while still growing.
void SignInManager::ClaimButtons(float scale, Ease ease, bool interactableAfter) {
    if (!content) return;
    Node* receive = content->Find("Receive");
    for (Node* b : {content->Find("Double"), receive}) {
        if (!b) continue;
        Tween& t = tween::Scale(*b, scale, 0.3f).SetEase(ease);
        if (auto* button = b->GetComponent<Button>()) button->interactable = false;
        if (interactableAfter && b == receive) {
            Weak<Node> box(content);
            t.OnComplete([box] {
                Node* c = box.get();
                if (!c) return;
                for (const char* name : {"Double", "Receive"})
                    if (Node* n = c->Find(name))
                        if (auto* button = n->GetComponent<Button>()) button->interactable = true;
            });
        }
    }
}

void SignInManager::TurnCard(Node* card) {
    if (!isTurn || !card) return;
    // The other cards keep their listeners, so this flag is what stops a second draw.
    isTurn = false;
    // The cards carry no other handler than the one OpenDetail gave them.
    if (auto* b = card->GetComponent<Button>()) b->RemoveAllListeners();
    ClaimButtons(0.0f, Ease::InBack, false);
    const int a = GetEngine().random.Range(30, 50);
    if (Node* label = card->Find("GameObject/CoinText"))
        if (auto* t = label->GetComponent<Text>()) t->text = fmt::format("x{}", a);
    rewardNum += a;
    Weak<SignInManager> self(this);
    Weak<Node> c(card);
    // The card turns edge-on at 90 degrees, where its picture can be swapped unseen, and then back
    // to no rotation. Two turns of 0.35 s and the buttons' 0.3 s make about 1 s before a claim can
    // be pressed.
    tween::LocalRotate(*card, glm::quat(glm::radians(glm::vec3(0.0f, 90.0f, 0.0f))), 0.35f)
        .OnComplete([self, c] {
            SignInManager* s = self.get();
            Node* turned = c.get();
            if (!s || !turned) return;
            if (auto* img = turned->GetComponent<Image>()) img->sprite = s->cardUnknown;
            if (Node* face = turned->Find("GameObject")) face->SetActive(true);
            tween::LocalRotate(*turned, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0.35f).OnComplete([self] {
                if (SignInManager* again = self.get()) again->ClaimButtons(1.0f, Ease::OutBack, true);
            });
        });
}

void SignInManager::ReceiveReward() {
    if (isReceiveReward) return;
    if (AudioManager* audio = AudioManager::Instance) audio->PlaySound("getCoin");
    Pay(rewardNum);
}

void SignInManager::ReceiveRewardDouble() {
    if (AdMiddleware* ads = AdMiddleware::_adMiddleware) ads->ShowRewardAd(AdType::Sign);
}

void SignInManager::ReceiveRewardDoubleAd() {
    // Tested again when the ad ends, as the plain claim may have been taken since the ad was asked
    // for. A draw of 37 pays 74 here.
    if (isReceiveReward) return;
    if (AudioManager* audio = AudioManager::Instance) audio->PlaySound("getCoin");
    DailyInterface* ui = DailyInterface::instance;
    DailyProgress::Step(GetEngine(), "AD", 4, "Daily2", ui ? ui->TaskPoint() : nullptr);
    Pay(2 * rewardNum);
}

void SignInManager::Pay(int coins) {
    isReceiveReward = true;
    ClaimButtons(0.0f, Ease::InBack, false);
    // The claim belongs to the day the panel was offered for, even when it is made after the next
    // midnight: the first visit on the new day then offers that day's sign-in and clears its tasks.
    const std::int64_t now = clock.Now();
    // Offered at 23:59 and claimed at 00:01, the claim is stamped 23:59, so the next DailyReward
    // sees an earlier day. If the clock has moved back to before the offer, the present time is
    // used, not one in the future.
    const std::int64_t stamp = IsOneDay(now, offeredAt_) || offeredAt_ > now ? now : offeredAt_;
    // The mark and the coins are stored together: a kill in between neither loses the claim nor
    // pays it twice.
    PreferenceStore& prefs = GetEngine().Prefs();
    prefs.Begin();
    prefs.SetString("signInTime", Clock::FormatUtcDate(stamp));
    Coins::Pay(GetEngine().Prefs(), coins, "DailyPaid");
    prefs.Commit();
    DailyInterface* ui = DailyInterface::instance;
    if (ui) ui->CoinBurst();
    if (ui) ui->CoinShow();
    CloseDetail();
}

void SignInManager::CloseDetail() {
    isOpen_ = false;
    DailyInterface* ui = DailyInterface::instance;
    if (ui) ui->CloseSignPanel();
    // The guide's hand appears only while no "Novice" key is stored. Without Localization the hint
    // is in English; a language other than the two handled leaves the text as it was.
    if (GetEngine().Prefs().HasKey("Novice") || !ui) return;
    if (Node* hand = ui->Hand()) hand->SetActive(true);
    Text* hint = ui->HandText();
    const Language language =
        Localization::Instance ? Localization::Instance->languageIsChinese : Language::EN;
    if (!hint) return;
    if (language == Language::EN)
        hint->text = "Click on the room to decorate the interior";
    else if (language == Language::CN)
        hint->text = "点击房间可装饰室内";
}

}  // namespace sn
