/*
 * Hands the whole swing to one endless tween, so no per-frame code is needed.
 */
#include "effects/Rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tweens.h"

namespace sn {

void Rotate::OnSceneStart() {
    tween::LocalRotate(GetNode(), glm::quat(glm::radians(endv)), 2.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace sn
