#pragma once
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "home/Operate.h"

namespace sn {

// Turns pointer drags on the home scene into camera and room movement: in the overview a vertical
// drag scrolls the camera within its height bounds; in a room view a swipe of more than 300 pixels
// slides the neighbouring unlocked room in. It also keeps how far the drag went, so a room can tell
// a tap from a drag.
class DragMap : public Behaviour {
  public:
    static DragMap* instance;

    // The swipe that changes rooms, the longest drag that still counts as a tap, in screen pixels.
    static constexpr float kSwipe = 300.0f;
    static constexpr float kTapTolerance = 50.0f;
    // The overview camera's height bounds.
    static constexpr float kLowest = 3.0f;
    static constexpr float kHighest = 5.0f;

    glm::vec3 startDragPos{0.0f};
    glm::vec3 curDragPos{0.0f};
    glm::vec3 lastDragPos{0.0f};
    glm::vec3 deltaPos{0.0f};
    glm::vec3 srartMapPos{0.0f};
    float dragDis = 0.0f;
    float cameraSize = 3.0f;
    glm::vec3 tarPos{0.0f};
    bool isMove = false;
    Operate curOperate = Operate::Scroll;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    void DragMapListener();
    void DragMapMove();
    void Is();

  private:
    Weak<Tween> cameraMove_;
};

}  // namespace sn
