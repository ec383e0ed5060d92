/*
 * Runs two small state machines over one curOperate, each frame. DragMapListener takes a room view
 * from Exit to Drag and back, DragMapMove the overview from Scroll to Lock and back; neither
 * crosses into the other's pair, so one drag drives only one of them. Both write dragDis: signed
 * and vertical for a swipe, a plain distance for a camera drag.
 */
#include "home/DragMap.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "home/UIManager.h"

namespace sn {

DragMap* DragMap::instance = nullptr;

namespace {
// How far the camera moves per pixel of an overview drag, per unit of the camera's size.
constexpr float kDragScale = 0.0015f;
// A room that leaves the view moves this far away.
constexpr float kRoomAway = 10.0f;

glm::vec3 PointerAt(const Input& in) {
    return {in.Position(), 0.0f};
}
}  // namespace

void DragMap::OnCreated() {
    instance = this;
}

void DragMap::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

// Read once, so the drag speed does not follow later zooming. Without a camera the default size
// stays.
void DragMap::OnSceneStart() {
    if (UIManager* ui = UIManager::instance; ui && ui->camera) cameraSize = ui->camera->orthographicSize;
}

void DragMap::OnFrame() {
    DragMapListener();
    DragMapMove();
}

void DragMap::DragMapListener() {
    // While rooms slide no new swipe may start, since slide takes the leaving room's current
    // height as the target.
    if (isMove) return;
    const Input& in = GetEngine().input;
    if (in.Held() && curOperate == Operate::Exit) {
        startDragPos = lastDragPos = PointerAt(in);
        curOperate = Operate::Drag;
        return;
    }
    if (in.Held()) {
        if (curOperate != Operate::Drag) return;
        if (in.Moved()) {
            curDragPos = PointerAt(in);
            dragDis = startDragPos.y - in.Position().y;
            return;
        }
    }
    if (curOperate != Operate::Drag || !in.Released()) return;
    const float d = dragDis;
    curOperate = Operate::Exit;
    UIManager* ui = UIManager::instance;
    if (!ui) return;
    const int r = ui->roomIndex;
    const int k = ui->LastRoom();
    // roomIndex changes at once, before the tweens end. If either node is absent nothing moves and
    // the index stays.
    auto slide = [&](int next, float awayBy) {
        Node* from = size_t(r) < ui->room.size() ? ui->room[size_t(r)] : nullptr;
        Node* to = size_t(next) < ui->room.size() ? ui->room[size_t(next)] : nullptr;
        if (!from || !to) return;
        isMove = true;
        const float here = from->Position().y;
        tween::MoveY(*to, here, 1.0f);
        tween::MoveY(*from, here + awayBy, 1.0f);
        ui->roomIndex = next;
    };
    // Screen y grows upwards, so a downward swipe is positive: from 900 to 550 gives 350, past
    // 300, and room 1 gives way to room 2.
    if (d > kSwipe) {
        // The pointer moved down: the room above comes in, this one leaves downwards.
        if (r + 1 > k) {
            isMove = false;
            dragDis = 0.0f;
            return;
        }
        slide(r + 1, -kRoomAway);
    } else if (d < -kSwipe) {
        if (r - 1 < 0) {
            isMove = false;
            dragDis = 0.0f;
            return;
        }
        slide(r - 1, kRoomAway);
    }
    // The delay matches the one-second slides. A drag too short to change rooms also keeps its
    // dragDis until then.
    Invoke("Is", 1.0f, [this] { Is(); });
}

void DragMap::DragMapMove() {
    UIManager* ui = UIManager::instance;
    if (ui && ui->build && ui->build->ActiveInHierarchy()) return;
    const Input& in = GetEngine().input;
    Camera* cam = ui ? ui->camera : nullptr;
    if (in.Held() && curOperate == Operate::Scroll) {
        startDragPos = lastDragPos = PointerAt(in);
        curOperate = Operate::Lock;
        if (cam) srartMapPos = cam->GetNode().Position();
        return;
    }
    if (in.Held()) {
        if (curOperate != Operate::Lock) return;
        if (in.Moved()) {
            curDragPos = PointerAt(in);
            // A 200 pixel upward drag at size 3 gives 200 * 0.0015 * 3 = 0.9, lowering the camera
            // from 4 to 3.1. Measuring from the drag's start rather than the last frame keeps the
            // half-second tween's lag out of the sum.
            const float dy = (in.Position().y - startDragPos.y) * kDragScale * cameraSize;
            deltaPos = {0.0f, dy, 0.0f};
            dragDis = glm::distance(startDragPos, curDragPos);
            tarPos = {0.0f, std::clamp(srartMapPos.y - dy, kLowest, kHighest), 0.0f};
            // Each movement starts a new move; the latest one wins.
            if (Tween* old = cameraMove_.get()) old->Kill();
            if (cam) cameraMove_ = tween::MoveY(cam->GetNode(), tarPos.y, 0.5f).Ref();
            return;
        }
    }
    if (curOperate == Operate::Lock && in.Released()) {
        curOperate = Operate::Scroll;
        dragDis = 0.0f;
    }
}

void DragMap::Is() {
    isMove = false;
    dragDis = 0.0f;
}

}  // namespace sn
