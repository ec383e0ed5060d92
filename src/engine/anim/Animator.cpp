/*
 * Plays one clip at a time by calling its apply function with the time since the state was
 * entered. A trigger is only a second name for a state and works from whichever state is current.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace sn {

double Animator::Now() const {
    const Time& t = GetEngine().time;
    return realTime ? t.RealTime() : t.GameTime();
}

void Animator::AddState(const std::string& name, Clip clip) {
    states_[name] = std::move(clip);
    // The first state added becomes the default unless one was set already.
    if (default_.empty()) default_ = name;
}

void Animator::AddTrigger(const std::string& trigger, const std::string& state) {
    triggers_[trigger] = state;
}

void Animator::SetDefaultState(const std::string& name) {
    default_ = name;
}

void Animator::Enter(const std::string& state) {
    auto it = states_.find(state);
    if (it == states_.end()) {
        LogWarnF("animator on \"{}\" has no state \"{}\"", GetNode().name, state);
        return;
    }
    // An unknown name leaves the current clip running. Entering the same state again restarts it,
    // and applying 0 at once avoids a frame in the old pose.
    current_ = state;
    enteredAt_ = Now();
    if (it->second.apply) it->second.apply(0.0f);
}

void Animator::SetTrigger(const std::string& trigger) {
    auto it = triggers_.find(trigger);
    if (it == triggers_.end()) {
        LogWarnF("animator on \"{}\" has no trigger \"{}\"", GetNode().name, trigger);
        return;
    }
    Enter(it->second);
}

void Animator::Play(const std::string& state) {
    Enter(state);
}

float Animator::NormalizedTime() const {
    auto it = states_.find(current_);
    if (it == states_.end()) return 1.0f;
    float len = std::max(1e-4f, it->second.length);
    // A tolerance so a clip of 0.5 s reads 1 on the frame at 0.5 s despite float lengths.
    return float((Now() - enteredAt_) / double(len) + 1e-6);
}

void Animator::OnSceneStart() {
    // A state entered before the scene starts is kept.
    if (current_.empty() && !default_.empty()) Enter(default_);
}

void Animator::OnFrame() {
    auto it = states_.find(current_);
    if (it == states_.end() || !it->second.apply) return;
    float n = NormalizedTime();
    // At 2.3 a looping clip gets 0.3, while any other holds its end at 1.
    it->second.apply(it->second.loop ? n - std::floor(n) : std::clamp(n, 0.0f, 1.0f));
}

}  // namespace sn
