#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace sn {

// An animation controller: named states, each playing a clip (a function of normalized time),
// and named triggers that move to a state. Game time by default; real time when asked, so a
// covering animation keeps playing at time scale 0.
class Animator : public Behaviour {
  public:
    struct Clip {
        float length = 1.0f;  // seconds
        bool loop = false;
        std::function<void(float normalizedTime)> apply;  // clamped to [0, 1] unless looping
    };

    bool realTime = false;

    void AddState(const std::string& name, Clip clip);
    // A trigger moves to its state from whatever state is playing.
    void AddTrigger(const std::string& trigger, const std::string& state);
    void SetDefaultState(const std::string& name);

    // Switches at once, so a check in the same frame already sees the new state at its start.
    void SetTrigger(const std::string& trigger);
    void Play(const std::string& state);
    const std::string& CurrentState() const { return current_; }
    // Time in the current state divided by its clip's length (grows past 1 once it has played).
    float NormalizedTime() const;

    void OnSceneStart() override;
    void OnFrame() override;

  private:
    void Enter(const std::string& state);
    std::unordered_map<std::string, Clip> states_;
    std::unordered_map<std::string, std::string> triggers_;
    std::string default_;
    std::string current_;
    double enteredAt_ = 0.0;
    double Now() const;
};

}  // namespace sn
