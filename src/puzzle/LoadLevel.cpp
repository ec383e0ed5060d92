/*
 * Chooses a level number, from the shared play-test value or else the stored one, and instantiates
 * that level's template without a parent. A number without a template falls back to level 1.
 */
#include "puzzle/LoadLevel.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

namespace sn {

LoadLevel* LoadLevel::instance = nullptr;

void LoadLevel::OnCreated() {
    instance = this;
    Engine& e = GetEngine();
    // Zero or a negative forced level counts as none; with nothing stored, level 1 is played.
    level = forcedLevel && *forcedLevel > 0 ? *forcedLevel : e.Prefs().GetInt("nowLevel", 1);
    if (!e.templates.Has("Level/" + std::to_string(level))) {
        // A stored number with no board (a tampered or foreign save) plays the first level.
        LogWarnF("no board for level {}; playing level 1", level);
        level = 1;
    }
    const Template* t = e.templates.Find("Level/" + std::to_string(level));
    if (t) e.Instantiate(*t, nullptr);
}

void LoadLevel::OnSceneStart() {
    GetEngine().app.quitOnBack = true;
}

void LoadLevel::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void LoadLevel::EndPlayTest() {
    // Zeroes the shared number and keeps the pointer, so all holders see the change.
    if (forcedLevel) *forcedLevel = 0;
}

}  // namespace sn
