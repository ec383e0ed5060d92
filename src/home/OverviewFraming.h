#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

class Camera;

// How the overview's picture is laid over the screen: a zoom about the screen's centre and a shift,
// in device units (2 across the screen), as the camera's lens takes them.
struct OverviewLens {
    float zoom = 1.0f;
    glm::vec2 shift{0.0f};
    // How much taller than the band the rooms stand at this zoom, device units; the overview's drag
    // scrolls through it.
    float overflow = 0.0f;
};

// The lens that shows what lies in [lo, hi] (device units, as the camera shows it without a lens)
// inside [areaLo, areaHi]: as large as the area allows but no larger than maxZoom, and never
// smaller than minZoom while it still fits across; centred on centreX as far as the area allows,
// and centred up and down. What is too tall then is scrolled by `scroll`: -1 shows its top edge at
// the area's top, 1 its bottom edge at the bottom.
OverviewLens FitOverview(glm::vec2 lo, glm::vec2 hi, glm::vec2 areaLo, glm::vec2 areaHi, float centreX,
                         float minZoom, float maxZoom, float scroll);

// Frames the home's overview: every unlocked room whole in the band the interface leaves free
// between the balance bar and Play and clear of the buttons beside it, as large as that allows,
// whatever the screen's shape and wherever the layout puts those elements.
// The camera keeps its overview size and height; the framing is the camera's lens, and it fades
// out as the camera zooms into a room view, where the camera alone decides. The overview's drag
// still moves the camera between its height bounds; here those bounds span whatever part of the
// stack does not fit, so a home that fits stays put.
class OverviewFraming : public Behaviour {
  public:
    // A room's extent in its node's space, walls and floor slab included.
    glm::vec3 roomMin{0.0f};
    glm::vec3 roomMax{0.0f};
    // How far the camera looks down in the overview and in a room view, degrees. The overview looks
    // down less, so the floor of each room hides less of the room under it.
    float overviewPitch = 0.0f;
    float roomViewPitch = 0.0f;

    // A room is never drawn shorter than this (screen points) for the sake of fitting: it stays big
    // enough to tap (44 points and a little), and the drag scrolls to the rest.
    static constexpr float kMinRoomHeight = 48.0f;
    // Space kept between the rooms and the interface around them, in canvas units.
    static constexpr float kMargin = 20.0f;

    void OnLateFrame() override;

    // Screen pixels, y up.
    struct Area {
        glm::vec2 lo, hi;
    };
    // The band the rooms are framed in: under the balance bar, above Play, inside the safe area and
    // above the banner.
    bool Band(Area& band) const;
    // Where in the band the rooms may stand clear of the overview's other buttons: the part of the
    // band above or below those buttons, and the part beside or between them.
    std::vector<Area> ClearAreas(const Area& band) const;

  private:
    float appliedPitch_ = -1.0f;
};

}  // namespace sn
