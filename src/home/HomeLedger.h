#pragma once

namespace sn {

class Engine;
class Save;

// Where the home pays coins out of a room. Coins live in the preference store and the rooms' state
// in the save store, two files: the coins are stored first, so a stop between the two writes can
// at worst pay a waiting income once more, never lose it.
class HomeLedger {
  public:
    // Pays room's waiting income into the balance and marks it collected.
    static void CollectIncome(Engine& engine, Save& save, int room);
    static int Balance(Engine& engine);
};

}  // namespace sn
