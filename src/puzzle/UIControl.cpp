#include "puzzle/UIControl.h"

#include <fmt/format.h>

#include "ads/AdMobManager.h"
#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "services/DataManager.h"
#include "services/Localization.h"
#include "state/Save.h"

namespace sn {

UIControl* UIControl::instance = nullptr;

void UIControl::OnCreated() {
    instance = this;
}

void UIControl::OnDestroyed() {
    RemoveAction();
    if (instance == this) instance = nullptr;
}

void UIControl::OnSceneStart() {
    BuildPanelAnimations();
    LevelTitle();
    // The balance is on screen from the first frame, not only after the first win of the visit.
    CoinShow();
    if (buildPoint) {
        Save* save = Save::instance;
        buildPoint->SetActive(save && (save->isIll || save->isTask));
    }
    FollowAdReadiness();
    if (AdMobManager::instance) AdMobManager::instance->ShowBanner();
}

void UIControl::BuildPanelAnimations() {
    BuildPanelFade();
    if (continueBtn) setOpenTween = Keep(tween::LocalMoveY(*continueBtn, 181.0f, 0.3f).SetEase(Ease::Linear));
    if (get && get->Child(0)) {
        Node* pop = get->Child(0);
        getOpenTween = Keep(tween::Scale(*pop, 1.0f, 0.5f).SetEase(Ease::OutBack));
        // The panel is hidden only after it has shrunk. The weak handle covers a node destroyed
        // before the tween ends.
        Weak<Node> getNode(get);
        getCloseTween = Keep(tween::Scale(*pop, 0.0f, 0.5f).SetEase(Ease::InBack).OnComplete([getNode] {
            if (Node* n = getNode.get()) n->SetActive(false);
        }));
    }
}

void UIControl::LevelTitle() {
    if (!levelText) return;
    // Without a Save the title shows level 1, and without a Localization it is English. A language
    // other than these two leaves the text as it was.
    const int level = Save::instance ? Save::instance->level : 1;
    Language language = Localization::Instance ? Localization::Instance->languageIsChinese : Language::EN;
    if (language == Language::EN)
        levelText->text = fmt::format("LEVEL {}", level);
    else if (language == Language::CN)
        levelText->text = fmt::format("关卡 {}", level);
}

namespace {
glm::vec4 Greyed(const glm::vec4& c) {
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(grey), 0.75f) * 0.85f, c.a);
}

// Keeps a button's own colour the first time, then shows it greyed or not.
// A phrase with its "{}" replaced by n; a phrase without one gets n in front.
std::string WithNumber(const std::string* phrase, const char* fallback, int n) {
    std::string text = phrase ? *phrase : fallback;
    const size_t at = text.find("{}");
    if (at == std::string::npos) return fmt::format("{} {}", n, text);
    return text.replace(at, 2, fmt::format("{}", n));
}

void ShowUsable(Button* b, glm::vec4& own, bool usable) {
    Graphic* g = b ? b->targetGraphic.get() : nullptr;
    if (!g) return;
    if (own.r < 0.0f) own = g->color;
    // Icons on their own colours: faded as well as greyed, so a white one reads as off too.
    g->color = usable ? own : glm::vec4(glm::vec3(Greyed(own)), own.a * 0.45f);
}
}  // namespace

void UIControl::RefreshAdBtn(bool isLoaded) {
    // The buttons' own colours, taken before the first greying.
    if (btnColour_.size() != btn.size()) {
        btnColour_.clear();
        for (Button* b : btn) {
            Graphic* g = b ? b->targetGraphic.get() : nullptr;
            btnColour_.push_back(g ? g->color : glm::vec4(1.0f));
        }
    }
    for (size_t i = 0; i < btn.size(); ++i) {
        Button* b = btn[i];
        if (!b) continue;
        b->interactable = isLoaded;
        // Unavailable reads as a greyed button with its waiting sign turning.
        if (Graphic* g = b->targetGraphic.get()) g->color = isLoaded ? btnColour_[i] : Greyed(btnColour_[i]);
        Node& n = b->GetNode();
        if (n.ChildCount() > 0) n.Child(n.ChildCount() - 1)->SetActive(!isLoaded);
    }
}

void UIControl::CoinShow() {
    const int coins = DataManager::instance ? DataManager::instance->ReadCoinData() : 0;
    const std::string shown = fmt::format("{}", coins);
    if (coinOneText) coinOneText->text = shown;
    if (coinTwoText) coinTwoText->text = shown;
}

void UIControl::RefreshSafetyButtons(bool canUndo, bool undoExplains, bool canHint) {
    undoColour_.resize(undoBtn.size(), glm::vec4(-1.0f));
    for (size_t i = 0; i < undoBtn.size(); ++i) {
        if (!undoBtn[i]) continue;
        undoBtn[i]->interactable = canUndo || undoExplains;
        ShowUsable(undoBtn[i], undoColour_[i], canUndo);
    }
    if (hintBtn) {
        hintBtn->interactable = canHint;
        ShowUsable(hintBtn, hintColour_, canHint);
    }
}

void UIControl::ShowLost(bool besideDead) {
    if (!lost) return;
    lost->SetActive(true);
    // Beside the dead-end notice only the ways out show: one notice of a stuck board is enough.
    if (lostCard) lostCard->SetActive(!besideDead);
    if (lostWays) lostWays->SetActive(besideDead);
    // No spare floor is offered once the board has all it can take.
    const bool more = !addFloor || addFloor->ActiveSelf();
    for (Node* ways : {lostCard ? lostCard->Find("Ways") : nullptr, lostWays})
        if (Node* add = ways ? ways->Find("AddFloor") : nullptr) add->SetActive(more);
}

void UIControl::HideLost() {
    if (lost) lost->SetActive(false);
}

bool UIControl::LostShown() const {
    return lost && lost->ActiveSelf();
}

void UIControl::ShowMoves(int made, int best) {
    const Localization* l = Localization::Instance;
    const std::string* made1 = l ? l->Translate(made == 1 ? "game.moves_one" : "game.moves") : nullptr;
    const std::string* best1 = l ? l->Translate("game.moves_best") : nullptr;
    const std::string line = WithNumber(made1, "{} moves", made) + " · " + WithNumber(best1, "best {}", best);
    for (Text* t : {winOneMoves, winTwoMoves})
        if (t) t->text = line;
}

void UIControl::ShowUndoNote() {
    if (!undoNote) return;
    undoNote->SetActive(true);
    CancelInvoke("UndoNote");
    Weak<Node> note(undoNote);
    Invoke("UndoNote", 2.0f, [note] {
        if (Node* n = note.get()) n->SetActive(false);
    });
}

}  // namespace sn
