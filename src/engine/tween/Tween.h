#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace sn {

class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };

// One animated value, evaluated as a function of its start time, duration and now, so it lands on
// the exact end value whatever the frame times. A tween whose target is gone is dropped untouched.
// Kept tweens (SetAutoKill(false)) stay alive when complete and can be replayed with Restart(),
// which starts again from the values captured the first time the tween played.
class Tween : public Object {
  public:
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops == 0 ? 1 : loops;
        loopType_ = type;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    // Real time runs on when the game's time scale is 0.
    Tween& SetRealTime(bool real = true) {
        realTime_ = real;
        return *this;
    }
    Tween& SetAutoKill(bool autoKill) {
        autoKill_ = autoKill;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    Tween& OnStepComplete(std::function<void()> fn) {
        onStep_ = std::move(fn);
        return *this;
    }
    Tween& Pause();
    Tween& Play();
    // Back to the first start values and play from the beginning.
    Tween& Restart();
    // Removes the tween; with complete, its end values are applied first (no callback).
    void Kill(bool complete = false);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsComplete() const { return state_ == State::Complete; }
    bool IsAlive() const { return state_ != State::Killed; }
    float Duration() const { return duration_; }
    Weak<Tween> Ref() { return Weak<Tween>(this); }
    bool IsIncremental() const { return loopType_ == LoopType::Incremental; }

    // Subclass hooks.
    ~Tween() override = default;

  protected:
    Tween(Weak<Object> target, float duration) : target_(std::move(target)), duration_(duration) {}
    virtual void Capture() = 0;
    // Eased progress e of loop number loop (0-based); for Yoyo the manager folds e already.
    virtual void Apply(float e, int loop) = 0;
    // The last write of a finished tween: back at the start (a yoyo with an even count) or at the
    // end. Mixing at e = 1 can land one float step short of the end, so values write it as it is.
    virtual void ApplyEnd(bool atStart, int loop) { Apply(atStart ? 0.0f : 1.0f, loop); }

  private:
    friend class TweenManager;
    enum class State { Waiting, Playing, Paused, Complete, Killed };
    bool Step(double now);  // false once the tween is done with
    double Now() const;
    void MarkStart();

    TweenManager* manager_ = nullptr;
    Weak<Object> target_;
    float duration_;
    float delay_ = 0.0f;
    Ease ease_ = Ease::Default;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool realTime_ = false;
    bool autoKill_ = true;
    bool captured_ = false;
    State state_ = State::Playing;
    double startTime_ = 0.0;
    double startGame_ = 0.0;  // when it was created or restarted, on both clocks
    double startReal_ = 0.0;
    double pausedAt_ = 0.0;
    int lastLoop_ = 0;
    std::function<void()> onComplete_;
    std::function<void()> onStep_;
};

// A tween of one value through a getter and a setter bound to a target.
template <class T>
class ValueTween : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Mixer = std::function<T(const T& from, const T& to, float e, int loop)>;
    // exactEnds: to is the value the tween ends on (not so for a turn by an angle, whose end
    // depends on where it started).
    ValueTween(Weak<Object> target, float duration, Getter get, Setter set, T to, Mixer mix,
               bool exactEnds = true)
        : Tween(std::move(target), duration),
          get_(std::move(get)),
          set_(std::move(set)),
          to_(to),
          mix_(std::move(mix)),
          exactEnds_(exactEnds) {}

  protected:
    void Capture() override { from_ = get_(); }
    void Apply(float e, int loop) override { set_(mix_(from_, to_, e, loop)); }
    void ApplyEnd(bool atStart, int loop) override {
        if (!exactEnds_ || (loop > 0 && IsIncremental()))
            Apply(atStart ? 0.0f : 1.0f, loop);
        else
            set_(atStart ? from_ : to_);
    }

  private:
    Getter get_;
    Setter set_;
    T from_{};
    T to_;
    Mixer mix_;
    bool exactEnds_;
};

}  // namespace sn
