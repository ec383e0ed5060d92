#include "puzzle/GameCamera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"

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

}  // namespace sn
