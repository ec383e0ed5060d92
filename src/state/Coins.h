#pragma once

namespace sn {

class PreferenceStore;

// The player's balance, stored under "Coin".
namespace Coins {

// The stored balance; 0 when none is stored yet.
int Balance(const PreferenceStore& prefs);
// The balance after adding delta (negative to spend), held within what "Coin" can store instead
// of wrapping round.
int Added(const PreferenceStore& prefs, long long delta);
// Adds coins to the stored balance, held within what "Coin" can store, and to the total of their
// kind (total, e.g. "DailyPaid") in the same transaction: with the other totals it explains the
// balance. The new balance.
int Pay(PreferenceStore& prefs, int coins, const char* total);

}  // namespace Coins
}  // namespace sn
