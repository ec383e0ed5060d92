/*
 * Turns each tap into a queued press and, at the next Ready call, its release, so a caller asks
 * Ready once before each frame and taps only when it returns true.
 */
#include "app/Finger.h"

#include "engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "services/SceneLoader.h"

namespace sn::app {

Finger::Finger(Engine& engine, double pause) : engine_(engine), pause_(pause) {}

bool Finger::Ready() {
    // The release goes out ahead of the tests below, or a press that starts a scene change would
    // stay held until the loading ended.
    if (releasePending_) {
        engine_.input.QueueUp(releaseAt_);
        releasePending_ = false;
        nextTapAt_ = engine_.time.RealTime() + pause_;
        return false;
    }
    if (engine_.time.RealTime() < nextTapAt_) return false;
    if (SceneLoader::instance && !SceneLoader::instance->LoadAble) return false;
    return !engine_.input.Modal();
}

void Finger::Tap(glm::vec2 p) {
    engine_.input.QueueDown(p);
    releasePending_ = true;
    releaseAt_ = p;
}

bool Finger::TapElement(Node* element) {
    glm::vec2 lo, hi;
    auto* rect = element ? element->GetComponent<UiRect>() : nullptr;
    if (!rect || !rect->ScreenRect(lo, hi)) return false;
    Tap((lo + hi) * 0.5f);
    return true;
}

bool Finger::Clickable(const Button* b) {
    return b && b->interactable && b->GetNode().ActiveInHierarchy();
}

bool Finger::Clickable(Node* element) {
    return element && Clickable(element->GetComponent<Button>());
}

}  // namespace sn::app
