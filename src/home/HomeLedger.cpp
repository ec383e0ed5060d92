/*
 * Forwards to Coins and Save without state of its own; a Collect that returns no value becomes 0.
 */
#include "home/HomeLedger.h"

#include "engine/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "state/Coins.h"
#include "state/Save.h"

namespace sn {

int HomeLedger::Balance(Engine& engine) {
    return Coins::Balance(engine.Prefs());
}

int HomeLedger::CollectIncome(Save& save, int room) {
    return save.Collect(room).value_or(0);
}

}  // namespace sn
