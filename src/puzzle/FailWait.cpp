/*
 * Starts one endless half-turn at scene start; incremental loops continue from the last angle, so
 * the spin never jumps back.
 */
#include "puzzle/FailWait.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

namespace sn {

void FailWait::OnSceneStart() {
    tween::RotateBy(GetNode(), {0, 0, 1}, 180.0f, speed, tween::Space::Local)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .SetAutoKill(false)
        .SetRealTime();
}

}  // namespace sn
