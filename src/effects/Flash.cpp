/*
 * Each showing starts three tweens and one delayed call that ends the effect.
 */
#include "effects/Flash.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace sn {

void Flash::OnCreated() {
    // Read once at creation, since OnShown zeroes the scale and needs the original to grow back
    // to.
    size_ = GetNode().LocalScale();
}

void Flash::OnShown() {
    Node& n = GetNode();
    n.SetLocalScale(0.0f);
    tween::Scale(n, size_, duration * 0.4f).SetEase(Ease::OutBack);
    tween::RotateBy(n, {0.0f, 0.0f, 1.0f}, 90.0f, duration);
    if (auto* s = n.GetComponent<SpriteRenderer>()) {
        s->color.a = 1.0f;
        tween::Float(
            GetEngine(), *this, [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, 0.0f, duration)
            .SetEase(Ease::InQuad);
    }
    Invoke("End", duration, [this] {
        if (removeWhenDone)
            GetEngine().Destroy(&GetNode());
        else
            GetNode().SetActive(false);
    });
}

void Flash::OnHidden() {
    // Hidden early, the pending end call must not cut short a later showing.
    CancelInvoke("End");
}

}  // namespace sn
