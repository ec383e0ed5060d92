/*
 * Reads the stored coin balance, 0 when there is none, and turns an empty result from
 * Save::Collect into 0 coins.
 */
#include "home/HomeLedger.h"

#include "engine/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "state/Save.h"

namespace sn {

int HomeLedger::Balance(Engine& engine) {
    PreferenceStore& p = engine.Prefs();
    return p.HasKey("Coin") ? p.GetInt("Coin", 0) : 0;
}

int HomeLedger::CollectIncome(Save& save, int room) {
    return save.Collect(room).value_or(0);
}

}  // namespace sn
