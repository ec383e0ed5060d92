#pragma once

namespace sn {

class Engine;
class Save;

// Where the home reads the balance and pays coins out of a room.
class HomeLedger {
  public:
    // Pays room's waiting income into the balance and marks it collected, once or not at all
    // across both stores (Save::Collect). The coins paid, 0 when nothing was waiting.
    static int CollectIncome(Save& save, int room);
    static int Balance(Engine& engine);
};

}  // namespace sn
