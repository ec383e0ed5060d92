/*
 * Drives the cover through two animator triggers and reports when the current animation has run
 * through. Without an Animator the triggers do nothing and the animation counts as done, so a
 * waiting scene change goes on.
 */
#include "services/Transition.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

namespace sn {

void Transition::OnCreated() {
    animator = GetNode().GetComponent<Animator>();
    if (animator) animator->realTime = true;
}

void Transition::StartTrans() {
    if (animator) animator->SetTrigger("Start");
}

void Transition::EndTrans() {
    if (animator) animator->SetTrigger("End");
}

bool Transition::IsAnimationDone() const {
    return !animator || animator->NormalizedTime() >= 1.0f;
}

}  // namespace sn
