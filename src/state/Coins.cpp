/*
 * Reads the coin balance from the preferences and pays into it. Sums are made in long long and
 * clamped before they become an int, so INT_MAX plus 5 stays INT_MAX.
 */
#include "state/Coins.h"

#include <algorithm>
#include <climits>

#include "engine/store/PreferenceStore.h"

namespace sn::Coins {

int Balance(const PreferenceStore& prefs) {
    return prefs.HasKey("Coin") ? prefs.GetInt("Coin", 0) : 0;
}

int Added(const PreferenceStore& prefs, long long delta) {
    return int(std::clamp<long long>((long long)Balance(prefs) + delta, INT_MIN, INT_MAX));
}

int Pay(PreferenceStore& prefs, int coins, const char* total) {
    const int balance = Added(prefs, coins);
    // A negative stored total counts as 0, and negative coins lower the balance but leave the
    // total alone.
    const long long paid = (long long)std::max(0, prefs.GetInt(total, 0)) + std::max(0, coins);
    prefs.Begin();
    prefs.SetInt("Coin", balance);
    prefs.SetInt(total, int(std::min<long long>(paid, INT_MAX)));
    prefs.Commit();
    return balance;
}

}  // namespace sn::Coins
