#include "home/OverviewFraming.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "home/DragMap.h"
#include "home/UIManager.h"

namespace sn {

OverviewLens FitOverview(glm::vec2 lo, glm::vec2 hi, glm::vec2 areaLo, glm::vec2 areaHi, float centreX,
                         float minZoom, float maxZoom, float scroll) {
    OverviewLens lens;
    const glm::vec2 size = hi - lo, area = areaHi - areaLo;
    if (size.x <= 0.0f || size.y <= 0.0f || area.x <= 0.0f || area.y <= 0.0f) return lens;
    const float across = std::min(area.x / size.x, maxZoom);
    const float fit = std::min(across, area.y / size.y);
    lens.zoom = std::min(std::max(fit, minZoom), across);
    lens.overflow = std::max(0.0f, size.y * lens.zoom - area.y);
    const float x = centreX - (lo.x + hi.x) * 0.5f * lens.zoom;
    lens.shift.x = std::clamp(x, areaLo.x - lo.x * lens.zoom, areaHi.x - hi.x * lens.zoom);
    lens.shift.y = (areaLo.y + areaHi.y) * 0.5f - (lo.y + hi.y) * 0.5f * lens.zoom;
    lens.shift.y += std::clamp(scroll, -1.0f, 1.0f) * lens.overflow * 0.5f;
    return lens;
}

namespace {

bool RectOf(const Node* n, glm::vec2& lo, glm::vec2& hi) {
    const UiRect* r = n ? n->GetComponent<UiRect>() : nullptr;
    return r && r->ScreenRect(lo, hi) && hi.y > lo.y;
}

// The buttons under an overview group, as the group shows them when it is shown: a room tap hides
// the groups, and the framing holds still through the zoom that follows.
void ButtonsIn(const Node& group, const Node* except, std::vector<OverviewFraming::Area>& out) {
    for (int i = 0; i < group.ChildCount(); ++i) {
        const Node* n = group.Child(i);
        if (!n->ActiveSelf() || n == except) continue;
        OverviewFraming::Area a;
        if (n->GetComponent<Button>() && RectOf(n, a.lo, a.hi))
            out.push_back(a);
        else
            ButtonsIn(*n, except, out);
    }
}

float CanvasScale(const UIManager* ui) {
    const UiRect* r = ui && ui->coinImg ? ui->coinImg->GetComponent<UiRect>() : nullptr;
    const Canvas* c = r ? r->OwningCanvas() : nullptr;
    return c && c->ScaleFactor() > 0.0f ? c->ScaleFactor() : 1.0f;
}

}  // namespace

bool OverviewFraming::Band(Area& band) const {
    const Screen& s = GetEngine().screen;
    band.lo = {s.safeInsets.left, s.safeInsets.bottom + s.bannerHeight};
    band.hi = {float(s.width) - s.safeInsets.right, float(s.height) - s.safeInsets.top};
    const UIManager* ui = UIManager::instance;
    glm::vec2 a, b;
    if (ui && ui->coinImg && RectOf(ui->coinImg->Parent(), a, b)) band.hi.y = std::min(band.hi.y, a.y);
    if (ui && RectOf(ui->gameBtn, a, b)) band.lo.y = std::max(band.lo.y, b.y);
    const float margin = kMargin * CanvasScale(ui);
    band.lo += margin;
    band.hi -= margin;
    return band.hi.x > band.lo.x && band.hi.y > band.lo.y;
}

std::vector<OverviewFraming::Area> OverviewFraming::ClearAreas(const Area& band) const {
    const UIManager* ui = UIManager::instance;
    std::vector<Area> buttons;
    if (ui)
        for (const Node* group : ui->_canvas)
            if (group) ButtonsIn(*group, ui->gameBtn, buttons);
    const float margin = kMargin * CanvasScale(ui);
    const glm::vec2 centre = (band.lo + band.hi) * 0.5f;
    Area apart = band, beside = band;
    for (const Area& b : buttons) {
        if (b.hi.x <= band.lo.x || b.lo.x >= band.hi.x || b.hi.y <= band.lo.y || b.lo.y >= band.hi.y)
            continue;
        if (b.lo.y + b.hi.y > 2.0f * centre.y)
            apart.hi.y = std::min(apart.hi.y, b.lo.y - margin);
        else
            apart.lo.y = std::max(apart.lo.y, b.hi.y + margin);
        if (b.lo.x >= centre.x)
            beside.hi.x = std::min(beside.hi.x, b.lo.x - margin);
        else if (b.hi.x <= centre.x)
            beside.lo.x = std::max(beside.lo.x, b.hi.x + margin);
        else
            beside.hi.x = beside.lo.x;  // a button across the middle leaves nothing beside it
    }
    std::vector<Area> areas;
    for (const Area& a : {apart, beside})
        if (a.hi.x > a.lo.x && a.hi.y > a.lo.y) areas.push_back(a);
    return areas;
}

void OverviewFraming::OnLateFrame() {
    const UIManager* ui = UIManager::instance;
    Camera* cam = ui ? ui->camera : nullptr;
    if (!cam || !ui->roomManager) return;
    // 1 in the overview, 0 in a room view, in between while the camera zooms.
    const float overview = std::clamp((cam->orthographicSize - UIManager::kRoomViewSize) /
                                          (UIManager::kOverviewSize - UIManager::kRoomViewSize),
                                      0.0f, 1.0f);
    Node& cn = cam->GetNode();
    const float pitch = glm::mix(roomViewPitch, overviewPitch, overview);
    if (pitch != appliedPitch_) {
        cn.SetLocalEulerAngles({pitch, 0.0f, 0.0f});
        appliedPitch_ = pitch;
    }
    cam->lensZoom = 1.0f;
    cam->lensShift = glm::vec2(0.0f);
    Area band;
    if (overview <= 0.0f || !Band(band)) return;
    const std::vector<Area> areas = ClearAreas(band);
    if (areas.empty()) return;

    // The unlocked rooms where they stand in the overview, as the camera shows them without a lens.
    // The stack gathers around the selected room, which stays put while the others slide away and
    // back; the framing holds still meanwhile.
    const int k = ui->LastRoom();
    const int at = std::clamp(ui->roomIndex, 0, k);
    const Node* anchor = size_t(at) < ui->room.size() ? ui->room[size_t(at)] : nullptr;
    const glm::vec3 base =
        anchor ? anchor->Position() - glm::vec3(0.0f, float(at) * UIManager::kRoomSpacing, 0.0f)
               : ui->roomManager->Position();
    const glm::mat4 shown = cam->BaseProjection() * cam->View();
    glm::vec2 lo(1e30f), hi(-1e30f);
    float roomTall = 0.0f;
    for (int r = 0; r <= k; ++r) {
        glm::vec2 roomLo(1e30f), roomHi(-1e30f);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? roomMax.x : roomMin.x, corner & 2 ? roomMax.y : roomMin.y,
                                  corner & 4 ? roomMax.z : roomMin.z};
            const glm::vec4 clip =
                shown *
                glm::vec4(base + glm::vec3(0.0f, float(r) * UIManager::kRoomSpacing, 0.0f) + local, 1.0f);
            const glm::vec2 p = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
            roomLo = glm::min(roomLo, p);
            roomHi = glm::max(roomHi, p);
        }
        roomTall = std::max(roomTall, roomHi.y - roomLo.y);
        lo = glm::min(lo, roomLo);
        hi = glm::max(hi, roomHi);
    }
    const Screen& s = GetEngine().screen;
    const glm::vec2 size = cam->ScreenSize();
    const float points = s.dpiScale > 0.0f ? s.dpiScale : 1.0f;
    const float minZoom = roomTall > 0.0f ? 2.0f * kMinRoomHeight * points / size.y / roomTall : 0.0f;
    // Never nearer than a room view: entering a room always zooms in.
    const float roomViewHalf = std::max(UIManager::kRoomViewSize, cam->minHalfWidth / cam->Aspect());
    const float maxZoom = cam->HalfHeight() / roomViewHalf;
    // The drag's height bounds span the part of the stack that does not fit: the lowest height
    // shows its bottom, the highest its top.
    const float scroll =
        (UIManager::kOverviewHeight - cn.Position().y) / ((DragMap::kHighest - DragMap::kLowest) * 0.5f);
    // The rooms take whichever clear area shows them largest, as near the band's middle as it lets.
    const float centreX = (band.lo.x + band.hi.x) / size.x - 1.0f;
    OverviewLens lens;
    lens.zoom = 0.0f;
    for (const Area& a : areas) {
        const OverviewLens in = FitOverview(lo, hi, a.lo / size * 2.0f - 1.0f, a.hi / size * 2.0f - 1.0f,
                                            centreX, minZoom, maxZoom, scroll);
        if (in.zoom > lens.zoom) lens = in;
    }
    cam->lensZoom = glm::mix(1.0f, lens.zoom, overview);
    cam->lensShift = lens.shift * overview;
}

}  // namespace sn
