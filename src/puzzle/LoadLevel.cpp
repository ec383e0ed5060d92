#include "puzzle/LoadLevel.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

namespace sn {

void LoadLevel::OnCreated() {
    Engine& e = GetEngine();
    int level = forcedLevel > 0 ? forcedLevel : e.Prefs().GetInt("nowLevel", 1);
    std::string name = "Level/" + std::to_string(level);
    if (!e.templates.Has(name)) {
        // A stored number with no board (a tampered or foreign save) plays the first level.
        LogWarnF("no board for level {}; playing level 1", level);
        name = "Level/1";
    }
    const Template* t = e.templates.Find(name);
    if (t) e.Instantiate(*t, nullptr);
}

void LoadLevel::OnSceneStart() {
    GetEngine().app.quitOnBack = true;
}

}  // namespace sn
