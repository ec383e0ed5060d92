/*
 * Sets up the ad side of a scene: one node gets the ad facade and the adapter it calls through,
 * and another gets the scene's middleware. Each ad purpose maps to a handler, which passes a
 * reward to the feature that asked for it. Sign-in, prop and win rewards go to singletons, while
 * skip and discount rewards find their feature from the button held by DataManager.
 */
#include "content/AdContent.h"

#include "ads/AdMiddleware.h"
#include "ads/AdMobManager.h"
#include "ads/AdsManager.h"
#include "daily/DailyTasks.h"
#include "daily/SignInManager.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "home/Build.h"
#include "puzzle/ButtonManager.h"
#include "services/DataManager.h"

namespace sn::content {
namespace {

// The feature a skip or discount button belongs to sits on the button's parent node.
template <class T>
T* OnPressedButtonsParent() {
    // Null when there is no DataManager, no button held, no parent or no such component on it; the
    // handlers then do nothing.
    Node* button = DataManager::instance ? DataManager::instance->button.get() : nullptr;
    Node* parent = button ? button->Parent() : nullptr;
    return parent ? parent->GetComponent<T>() : nullptr;
}

}  // namespace

void AddAds(Scene& scene) {
    Node* node = scene.CreateNode("AdsManager");
    auto* ads = node->AddComponent<AdsManager>();
    auto* adMob = node->AddComponent<AdMobManager>();
    adMob->productionUnits = AdUnits::Load(scene.GetEngine().app.assetsDir + "/ads.json");
    ads->adMob = adMob;
    // The handlers capture nothing and look their target up when the reward arrives, because the
    // ads node outlives the scene that was loading when they were set.
    ads->rewardHandlers[size_t(AdType::Sign)] = [] {
        if (SignInManager::instance) SignInManager::instance->ReceiveRewardDoubleAd();
    };
    ads->rewardHandlers[size_t(AdType::Prop)] = [] {
        if (ButtonManager::instance) ButtonManager::instance->AddFloorAd();
    };
    ads->rewardHandlers[size_t(AdType::Win)] = [] {
        if (ButtonManager::instance) ButtonManager::instance->GetWinCoinDoubleAd();
    };
    ads->rewardHandlers[size_t(AdType::Skip)] = [] {
        if (auto* task = OnPressedButtonsParent<DailyTasks>()) task->SkipAd();
    };
    ads->rewardHandlers[size_t(AdType::Discount)] = [] {
        if (auto* card = OnPressedButtonsParent<Build>()) card->DiscountAd();
    };
    scene.CreateNode("AdMiddleware")->AddComponent<AdMiddleware>();
}

}  // namespace sn::content
