#pragma once

namespace sn {

class Engine;
class Save;

// Where the home changes coins together with the furniture state. Coins live in the preference
// store and the furniture lists in the save store, two files; each step writes the save first, so a
// kill between the two writes can at worst leave a piece placed and not yet paid, never paid and lost.
class HomeLedger {
  public:
    // Stores the furniture lists as they now stand in save, then takes price off the balance.
    static void CommitPurchase(Engine& engine, Save& save, int price);
    // Pays room's waiting income into the balance and marks it collected.
    static void CollectIncome(Engine& engine, Save& save, int room);
    static int Balance(Engine& engine);
};

}  // namespace sn
