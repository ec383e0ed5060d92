#pragma once
#include "engine/scene/Component.h"

namespace sn {

// Fits the orthographic camera on its node so the board keeps its full width on every screen, and
// its full height on screens wider than the board's shape; again whenever the screen changes shape.
class GameCamera : public Behaviour {
  public:
    static GameCamera* Instance;
    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

  private:
    void Fit();

    float orthographicsize = 3.0f;
    float init_aspect_ratio = 0.56f;
    float screenHeight = 0.0f;
    float screenWidth = 0.0f;
    float fact_aspect_ratio = 0.0f;
};

}  // namespace sn
