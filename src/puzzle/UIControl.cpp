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
        Weak<Node> getNode(get);
        getCloseTween = Keep(tween::Scale(*pop, 0.0f, 0.5f).SetEase(Ease::InBack).OnComplete([getNode] {
            if (Node* n = getNode.get()) n->SetActive(false);
        }));
    }
}

void UIControl::LevelTitle() {
    if (!levelText) return;
    const int level = Save::instance ? Save::instance->level : 1;
    Language language = Localization::Instance ? Localization::Instance->languageIsChinese : Language::EN;
    if (language == Language::EN)
        levelText->text = fmt::format("LEVEL {}", level);
    else if (language == Language::CN)
        levelText->text = fmt::format("关卡 {}", level);
}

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
        if (Graphic* g = b->targetGraphic.get()) {
            const glm::vec4 c = btnColour_[i];
            const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            g->color = isLoaded ? c : glm::vec4(glm::mix(glm::vec3(c), glm::vec3(grey), 0.75f) * 0.85f, c.a);
        }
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

}  // namespace sn
