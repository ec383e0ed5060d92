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

int Pay(PreferenceStore& prefs, long long coins) {
    const int balance = Added(prefs, coins);
    prefs.SetInt("Coin", balance);
    return balance;
}

}  // namespace sn::Coins
