/*
 * Runs tweens on the engine's clocks. Adopt leaves a new tween waiting; its first Step captures
 * the start values, and later steps turn elapsed time into a loop number and eased progress for
 * Apply. Kill and the loop in Update only mark a tween as killed, and the marked ones are erased
 * after the loop, so a callback can kill tweens while the list is being walked.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace sn {

TweenManager::~TweenManager() = default;

double Tween::Now() const {
    const Time& t = manager_->Clock();
    return realTime_ ? t.RealTime() : t.GameTime();
}

void Tween::MarkStart() {
    const Time& t = manager_->Clock();
    startGame_ = t.GameTime();
    startReal_ = t.RealTime();
}

Tween& Tween::Pause() {
    if (state_ == State::Playing || state_ == State::Waiting) {
        pausedAt_ = manager_ ? Now() : 0.0;
        state_ = State::Paused;
    }
    return *this;
}

Tween& Tween::Play() {
    if (state_ == State::Paused) {
        if (!captured_) {
            state_ = State::Waiting;
            MarkStart();
        } else {
            // Moves the start on by the length of the pause: started at 2, paused at 5 and resumed
            // at 9, the start becomes 6 and the elapsed time is still 3.
            startTime_ += Now() - pausedAt_;
            state_ = State::Playing;
        }
    }
    return *this;
}

Tween& Tween::Restart() {
    if (state_ == State::Killed) return *this;
    if (!target_) return *this;
    // Puts the start value back at once instead of at the next update.
    if (captured_) Apply(0.0f, 0);
    state_ = State::Waiting;
    MarkStart();
    lastLoop_ = 0;
    return *this;
}

void Tween::Kill(bool complete) {
    if (state_ == State::Killed) return;
    // An endless tween (negative loops) has no end value, so it is killed where it stands.
    if (complete && target_ && loops_ > 0) {
        if (!captured_) {
            Capture();
            captured_ = true;
        }
        ApplyEnd(loopType_ == LoopType::Yoyo && loops_ % 2 == 0, IsIncremental() ? loops_ - 1 : 0);
    }
    state_ = State::Killed;
}

bool Tween::Step(double now) {
    if (state_ == State::Killed) return false;
    if (!target_) {
        state_ = State::Killed;
        return false;
    }
    if (state_ == State::Paused) return true;
    if (state_ == State::Complete) return !autoKill_;
    if (state_ == State::Waiting) {
        // The start values are taken when the tween first plays, and kept for every replay.
        if (!captured_) {
            Capture();
            captured_ = true;
        }
        // The delay and the choice of clock are read here, so SetDelay and SetRealTime still count
        // when chained after the tween was added; that is why MarkStart notes both clocks.
        startTime_ = (realTime_ ? startReal_ : startGame_) + delay_;
        state_ = State::Playing;
    }
    double elapsed = now - startTime_;
    if (elapsed < 0.0) return true;
    // The floor on the duration keeps a zero-length tween from dividing by zero.
    const double d = std::max(1e-6, double(duration_));
    // Durations arrive as floats; a small tolerance keeps 0.1f from ending a frame late.
    int loop = int(std::floor(elapsed / d + 1e-6));
    const bool endless = loops_ < 0;
    // With d = 0.5 and 3 loops, 1.2 s elapsed gives loop 2 and t = 0.4; at 1.5 s loop would be 3,
    // so the tween finishes as loop 2 with t = 1.
    bool finished = !endless && loop >= loops_;
    float t;
    if (finished) {
        loop = loops_ - 1;
        t = 1.0f;
    } else {
        // The tolerance above can start a loop slightly early, which would make this a little
        // negative.
        t = float(std::max(0.0, (elapsed - loop * d) / d));
    }
    // A long frame may pass several loops, and each one passed gets its callback. The last loop's
    // callback comes from the finished branch below, so 3 loops make 3 calls.
    while (lastLoop_ < loop) {
        ++lastLoop_;
        if (onStep_) onStep_();
        if (!target_) return false;
    }
    float e = Evaluate(ease_ == Ease::Default ? kDefaultEase : ease_, t);
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1)
        e = Evaluate(ease_ == Ease::Default ? kDefaultEase : ease_, 1.0f - t);
    const int applyLoop = loopType_ == LoopType::Incremental ? loop : 0;
    if (finished)
        ApplyEnd(loopType_ == LoopType::Yoyo && loop % 2 == 1, applyLoop);
    else
        Apply(e, applyLoop);
    if (finished) {
        // Set before the callbacks run, so that a Restart from one of them is not overwritten.
        state_ = State::Complete;
        if (onStep_) onStep_();
        if (onComplete_) {
            // Runs a copy, since the callback may replace onComplete_ while it is executing.
            auto fn = onComplete_;
            fn();
        }
        if (state_ == State::Waiting) return true;  // the callback replayed it
        return !autoKill_ && state_ != State::Killed;
    }
    return true;
}

void TweenManager::Adopt(std::unique_ptr<Tween> t) {
    // Must come before MarkStart, which reads the clocks through the manager.
    t->manager_ = this;
    t->state_ = Tween::State::Waiting;  // takes its start values at the next update
    t->MarkStart();                     // but counts its time from now
    tweens_.push_back(std::move(t));
}

void TweenManager::Update() {
    const double game = time_.GameTime(), real = time_.RealTime();
    // Tweens added by completion callbacks start in this same update, from this frame's time.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // Indexing, and a pointer to the tween itself, stay valid when a callback adds a tween and
        // the vector reallocates.
        Tween* t = tweens_[i].get();
        if (!t->Step(t->realTime_ ? real : game)) t->state_ = Tween::State::Killed;
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(),
                       [](const std::unique_ptr<Tween>& t) { return t->state_ == Tween::State::Killed; }),
        tweens_.end());
}

void TweenManager::KillTweensOf(const Object* target, bool complete) {
    for (auto& t : tweens_)
        if (t->target_.get() == target) t->Kill(complete);
}

}  // namespace sn
