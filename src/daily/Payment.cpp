#include "daily/Payment.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "services/DataManager.h"

namespace sn {

int PayCoins(Engine& engine, int coins) {
    PreferenceStore& prefs = engine.Prefs();
    const int balance = DataManager::instance  ? DataManager::instance->ReadCoinData()
                        : prefs.HasKey("Coin") ? prefs.GetInt("Coin", 0)
                                               : 0;
    const std::int64_t sum = std::int64_t(balance) + coins;
    const int stored =
        int(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    prefs.SetInt("Coin", stored);
    return stored;
}

}  // namespace sn
