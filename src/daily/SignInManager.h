#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Sprite.h"
#include "state/Clock.h"

namespace sn {

class Node;

// The daily sign-in of the home scene: on the first home visit of each universal-time day it clears
// the daily task counters and opens a row of face-down cards; one card turned shows 30 to 49 coins,
// taken as they are ("Receive") or doubled after a watched ad ("Double").
class SignInManager : public Behaviour {
  public:
    static SignInManager* instance;

    // Configured: the cards in order (each with a button, an image and a hidden "GameObject" holding
    // "CoinText"), the panel content whose children "Double" and "Receive" are the claim buttons,
    // and the picture a turned card shows.
    std::vector<Node*> signBtn;
    Node* content = nullptr;
    Sprite cardUnknown;
    // Where "now" comes from; tests put a clock of their own in place before the scene starts.
    Clock clock;

    explicit SignInManager(Clock clock = Clock::System());

    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

    // Same universal-time calendar date.
    static bool IsOneDay(std::int64_t t1, std::int64_t t2);
    void DailyReward();
    void OpenDetail();
    void TurnCard(Node* card);
    void ReceiveReward();
    // "Double": asks for a rewarded ad; the doubled claim follows only once it is watched.
    void ReceiveRewardDouble();
    // The Sign reward handler: called by the ad facade once the ad was watched to the end.
    void ReceiveRewardDoubleAd();
    void CloseDetail();

    int RewardNum() const { return rewardNum; }
    bool IsOpen() const { return isOpen_; }

  private:
    void Pay(int coins);
    void ClaimButtons(float scale, Ease ease, bool interactableAfter);

    int rewardNum = 0;
    bool isReceiveReward = false;
    bool isTurn = false;
    bool isOpen_ = false;
    // The moment the panel was offered: the day a claim belongs to, whenever it is made.
    std::int64_t offeredAt_ = 0;
};

}  // namespace sn
