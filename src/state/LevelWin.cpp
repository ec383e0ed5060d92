#include "state/LevelWin.h"

#include <algorithm>
#include <climits>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "rules/LevelFile.h"
#include "state/Coins.h"
#include "state/DailyProgress.h"
#include "state/Save.h"

namespace sn::LevelWin {
namespace {

int StoredTitle(Engine& engine) {
    return Save::instance ? Save::instance->level : engine.Saves().ReadInt("Level", 1);
}

// "Level" first: it is set, not counted on, so a stop before the record is cleared sets it again to
// the same value.
void MoveOn(Engine& engine, int played, int title, Node* redPoint) {
    const int next = title == INT_MAX ? title : title + 1;
    if (Save::instance) Save::instance->level = next;
    // The finished board goes with the level it belonged to.
    engine.Saves().Begin();
    engine.Saves().DeleteKey("Board");
    engine.Saves().WriteInt("Level", next);
    engine.Saves().Commit();
    PreferenceStore& prefs = engine.Prefs();
    prefs.Begin();
    DailyProgress::Step(engine, "Levels", 9, "Daily0", redPoint);
    prefs.SetInt("nowLevel", NextTemplate(played));
    prefs.DeleteKey("WonLevel");
    prefs.DeleteKey("WonTitle");
    prefs.Commit();
}

}  // namespace

int NextTemplate(int played) {
    return played == rules::kPackLevels ? 5 : played + 1;
}

void Pay(Engine& engine, int coins, int played) {
    PreferenceStore& prefs = engine.Prefs();
    const int balance = Coins::Added(prefs, coins);
    const long long won = (long long)std::max(0, prefs.GetInt("WonCoins", 0)) + std::max(0, coins);
    prefs.Begin();
    prefs.SetInt("Coin", balance);
    // Every coin levels have paid: with the rooms' "Collected" and the pieces placed it explains the
    // balance.
    prefs.SetInt("WonCoins", int(std::min<long long>(won, INT_MAX)));
    prefs.SetInt("WonLevel", played);
    prefs.SetInt("WonTitle", StoredTitle(engine));
    prefs.Commit();
}

void Advance(Engine& engine, int played, Node* redPoint) {
    PreferenceStore& prefs = engine.Prefs();
    if (prefs.HasKey("WonLevel")) {
        MoveOn(engine, prefs.GetInt("WonLevel", played), prefs.GetInt("WonTitle", StoredTitle(engine)),
               redPoint);
        return;
    }
    MoveOn(engine, played, StoredTitle(engine), redPoint);
}

void Settle(Engine& engine) {
    PreferenceStore& prefs = engine.Prefs();
    if (!prefs.HasKey("WonLevel")) return;
    const int played = std::clamp(prefs.GetInt("WonLevel", 1), 1, rules::kMaxLevel);
    const int title = std::max(1, prefs.GetInt("WonTitle", StoredTitle(engine)));
    LogInfoF("save: level {} was paid but the game stopped before moving on; moved on now", title);
    MoveOn(engine, played, title, nullptr);
}

}  // namespace sn::LevelWin
