#include "home/HomeLedger.h"

#include <climits>

#include "engine/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "state/Save.h"

namespace sn {

int HomeLedger::Balance(Engine& engine) {
    PreferenceStore& p = engine.Prefs();
    return p.HasKey("Coin") ? p.GetInt("Coin", 0) : 0;
}

void HomeLedger::CollectIncome(Engine& engine, Save& save, int room) {
    const int income = save.income[size_t(room)];
    const long long total = (long long)Balance(engine) + income;
    // A balance at the top of the range stays there instead of wrapping round.
    engine.Prefs().SetInt("Coin", total > INT_MAX ? INT_MAX : int(total));
    save.isIncome[size_t(room)] = false;
    engine.Saves().WriteBoolArray("IsIncome", save.isIncome);
}

}  // namespace sn
