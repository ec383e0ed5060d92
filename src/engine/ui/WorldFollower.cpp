/*
 * Projects the target's world point onto the screen and moves the node there, in its parent's
 * space.
 */
#include "engine/ui/WorldFollower.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace sn {

void WorldFollower::OnLateFrame() {
    Node& self = GetNode();
    Node* t = target.get();
    Camera* cam = camera ? camera.get() : GetEngine().MainCamera();
    const bool shown = t && t->ActiveInHierarchy() && cam;
    // The first child is switched instead of this node, and only on a change.
    if (self.ChildCount() > 0 && self.Child(0)->ActiveSelf() != shown) self.Child(0)->SetActive(shown);
    if (!shown || !self.Parent()) return;
    // An overlay canvas's world space is the screen's pixels.
    const glm::vec3 screen = cam->WorldToScreenPoint(t->Position() + offset);
    const glm::vec3 local = self.Parent()->InverseTransformPoint({screen.x, screen.y, 0.0f});
    // The local position counts from the anchor point, so the layout's offset is taken off.
    self.SetLocalPosition(local - self.LayoutOffset());
}

}  // namespace sn
