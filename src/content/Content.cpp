#include "content/Content.h"

#include "content/Demo.h"
#include "content/GameContent.h"
#include "content/HomeContent.h"
#include "content/ShellContent.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace sn::content {

void Register(Engine& engine, const ContentOptions& options) {
    if (options.demo) RegisterDemo(engine, options.mixer);
    // The boards' parts now; the level files with the game's layout, behind the loading screen.
    RegisterGameTemplates(engine, "");
    RegisterShellScenes(engine);
    int level = options.level.value_or(0);
    // 0 stands for "the stored level": a level below 1 is as unknown as one past the pack.
    if (options.level && level < 1) {
        LogWarnF("no board for level {}; playing level 1", level);
        level = 1;
    }
    RegisterHomeScene(engine, options.clock,
                      RegisterGameScene(engine, level, engine.app.assetsDir + "/levels"));
}

bool Start(Engine& engine, const ContentOptions& options) {
    if (options.demo) return engine.scenes.LoadNow(kDemoScene);
    // Play-testing a level goes straight to its board; otherwise the app opens on the loading screen.
    return engine.scenes.LoadNow(options.level ? 2 : 0);
}

}  // namespace sn::content
