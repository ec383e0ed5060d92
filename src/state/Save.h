#pragma once
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "rules/SaveStart.h"

namespace sn {

// The save store mirrored in memory. The fields are the truth while the game runs; code that changes
// one writes its key back.
class Save : public Behaviour {
  public:
    // The holder in use: the most recently created one.
    static Save* instance;

    std::vector<float> timer;
    std::vector<float> times;
    std::vector<int> one, two, three, four, five;
    std::vector<int> oneRoom, twoRoom, threeRoom, fourRoom, fiveRoom;
    std::vector<int> randomOne, randomTwo, randomThree, randomFour, randomFive;
    std::vector<bool> isBuild;
    bool isIll = false;
    bool isTask = false;
    std::vector<bool> isIncome;
    std::vector<int> income;
    int level = 1;

    // Without start values the configured ones come from the catalogue ("save") when created.
    Save();
    explicit Save(const rules::SaveStart& start);

    void OnCreated() override;
    void OnDestroyed() override;

    void Init();
    // Writes "Timer" to "Income"; never "Level", "IsIll" or "IsTask".
    void SaveDate();

    // Keeps every countdown within its period: a clock set back makes the time away negative, which
    // would otherwise add to them. Run before each tick.
    void ClampCountdowns();

    // The room's pool, placed and offer lists by room index 0 to 4.
    std::vector<int>& Pool(int room);
    std::vector<int>& Placed(int room);
    std::vector<int>& Offer(int room);

    // What a purchase did to the room's lists, for the shop to show.
    struct Bought {
        int piece = 0;                // the furniture number now placed
        bool offerShortened = false;  // the pool was empty: the bought card goes, the rest move up
        bool roomComplete = false;    // that was the room's last piece
    };
    // Buys the piece at position index of room's offer for price coins: "Coin" falls by price, the
    // room's income rises by incomeGain, the piece joins the placed list and the offer is refilled
    // from the pool (or shortened once the pool is empty), and everything is stored. A stop at any
    // instant leaves the purchase either not made or made once: the lists and the price go to the
    // save store in one transaction, then the coins with the count of pieces paid for to the
    // preference store in another; a start that finds one piece more placed than paid for takes
    // that price then. Nothing when room or index names no offered piece (logged).
    std::optional<Bought> Buy(int room, int index, int price, int incomeGain = 2);

    // Pays room's waiting income into "Coin" and starts its next cycle; returns the coins paid, or
    // nothing when no income waits there. Made once or not at all, like a purchase: the cleared flag
    // and "Collected" (every coin the rooms have paid out) go to the save store in one transaction,
    // then the coins with the same total as "CollectedPaid" to the preference store; a start that
    // finds the preference behind pays the difference then.
    std::optional<int> Collect(int room);

    // Number of repairs made to tampered data by the last Init (each logged once).
    int RepairCount() const { return repairs_; }

  private:
    void Configure(const rules::SaveStart& start);
    void Repair();
    void RepairArrays();
    void RepairRoom(int room);
    // Completes a purchase a stop cut short between its two stores (see Buy).
    void SettlePurchase();
    // Completes a collection a stop cut short between its two stores (see Collect).
    void SettleCollect();
    int PlacedCount();

    std::optional<rules::SaveStart> start_;
    int repairs_ = 0;
};

}  // namespace sn
