/*
 * Steps both clocks by one frame, clamping before scaling: at scale 2 the default limit allows 0.2
 * game seconds.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace sn {

void Time::Advance(double realSeconds) {
    double dt = std::clamp(realSeconds, 0.0, maxFrameTime_);
    realDelta_ = dt;
    delta_ = dt * timeScale_;
    realTime_ += realDelta_;
    gameTime_ += delta_;
    ++frame_;
}

}  // namespace sn
