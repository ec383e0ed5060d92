#pragma once

namespace sn {

class Engine;

// Adds coins to the stored balance ("Coin", read as the catalogue holder reads it) and stores it.
// The sum is held within the int range, so a tampered balance never wraps round. Returns the new
// balance. "DailyPaid", every coin paid this way, grows with it in the same transaction.
int PayCoins(Engine& engine, int coins);

}  // namespace sn
