#include "puzzle/GameCamera.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/Tweens.h"

namespace sn {

GameCamera* GameCamera::Instance = nullptr;

void GameCamera::OnCreated() {
    Instance = this;
}

void GameCamera::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void GameCamera::OnSceneStart() {
    Fit();
}

// A turned phone or a resized window: the fit of the old shape would cut the board.
void GameCamera::OnFrame() {
    const Engine& e = GetEngine();
    if (float(e.screen.width) != screenWidth || float(e.screen.height) != screenHeight) Fit();
}

void GameCamera::Fit() {
    screenHeight = float(GetEngine().screen.height);
    screenWidth = float(GetEngine().screen.width);
    if (screenHeight <= 0.0f || screenWidth <= 0.0f) return;
    fact_aspect_ratio = screenWidth / screenHeight;
    // Wider than 9:16 the width fit alone would show less than the board's height: keep that one's.
    constexpr float kWidestFit = 9.0f / 16.0f;
    if (auto* cam = GetNode().GetComponent<Camera>())
        cam->orthographicSize =
            init_aspect_ratio * orthographicsize / std::min(fact_aspect_ratio, kWidestFit);
}

void FailWait::OnSceneStart() {
    tween::RotateBy(GetNode(), {0, 0, 1}, 180.0f, speed, tween::Space::Local)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .SetAutoKill(false)
        .SetRealTime();
}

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
