#include "state/DailyProgress.h"

#include <climits>

#include "engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "state/Save.h"

namespace sn {

void DailyProgress::Step(Engine& engine, std::string_view counterKey, int threshold,
                         std::string_view claimKey, Node* redPoint) {
    PreferenceStore& prefs = engine.Prefs();
    const int before = prefs.GetInt(counterKey, 0);
    // A tampered counter at the top of the range stays there instead of wrapping round.
    int after = before == INT_MAX ? before : before + 1;
    const bool reached = after > threshold && !prefs.HasKey(claimKey);
    // One write: every Set is a commit of its own.
    if (reached) after = threshold + 1;
    prefs.SetInt(counterKey, after);
    if (reached) {
        if (redPoint) redPoint->SetActive(true);
        if (Save::instance) {
            Save::instance->isTask = true;
            engine.Saves().WriteBool("IsTask", true);
        }
    }
}

}  // namespace sn
