#include "daily/Payment.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "home/DataManager.h"

namespace sn {

int PayCoins(Engine& engine, int coins) {
    PreferenceStore& prefs = engine.Prefs();
    const int balance = DataManager::instance  ? DataManager::instance->ReadCoinData()
                        : prefs.HasKey("Coin") ? prefs.GetInt("Coin", 0)
                                               : 0;
    const std::int64_t sum = std::int64_t(balance) + coins;
    const int stored =
        int(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // Every coin the day's sign-in and tasks have paid, stored with the balance: with the other
    // totals it explains the balance.
    const std::int64_t paid = std::int64_t(std::max(0, prefs.GetInt("DailyPaid", 0))) + std::max(0, coins);
    prefs.Begin();
    prefs.SetInt("Coin", stored);
    prefs.SetInt("DailyPaid", int(std::min<std::int64_t>(paid, std::numeric_limits<int>::max())));
    prefs.Commit();
    return stored;
}

}  // namespace sn
