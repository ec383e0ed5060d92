/*
 * Owns the tweens and steps them against a Time it only refers to, which must outlive it.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace sn {

class Time;

class TweenManager {
  public:
    explicit TweenManager(const Time& time) : time_(time) {}
    ~TweenManager();

    // The returned reference survives growth of the list, but ends once Update erases the tween or
    // Clear runs.
    template <class T, class... A>
    T& Add(A&&... args) {
        auto t = std::unique_ptr<T>(new T(std::forward<A>(args)...));
        T& ref = *t;
        Adopt(std::move(t));
        return ref;
    }
    void Update();
    // Kills every tween of that target.
    void KillTweensOf(const Object* target, bool complete = false);
    size_t Count() const { return tweens_.size(); }
    // Destroys the tweens at once instead of marking them, so it must not run inside Update.
    void Clear() { tweens_.clear(); }
    const Time& Clock() const { return time_; }

  private:
    void Adopt(std::unique_ptr<Tween> t);
    const Time& time_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace sn
