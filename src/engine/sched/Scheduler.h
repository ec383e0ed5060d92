#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/sched/Routine.h"

namespace sn {

class Behaviour;
class Time;

// Delayed and repeating calls by name (on game time, kept in a queue sorted by due time with
// first-in first-out on ties) and the running timed sequences. Everything is owned by a behaviour
// and dropped, unrun, once that behaviour is gone.
class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(Behaviour* owner, const std::string& name, double delay, double repeatRate,
                std::function<void()> fn);
    // Cancels every pending call of owner with that name (all names when name is null).
    void Cancel(const Behaviour* owner, const std::string* name);
    bool IsPending(const Behaviour* owner, const std::string& name) const;
    size_t PendingCalls() const { return heap_.size(); }

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(uint64_t routineId);
    void StopAll(const Behaviour* owner);
    size_t RunningRoutines() const { return routines_.size(); }

    // Runs the calls that are due and resumes the routines whose wait is over.
    void Update();
    // Drops everything (engine shut-down).
    void Clear();

  private:
    struct Call {
        double due;
        uint64_t seq;
        double rate;  // < 0: one-shot
        Weak<Behaviour> owner;
        const Behaviour* ownerKey;
        std::string name;
        std::function<void()> fn;
        bool cancelled = false;
        bool repeat = false;  // the re-queued run of a repeating call: may catch up this frame
        uint64_t runsFrame = 0;
        int runs = 0;  // runs in frame runsFrame
    };
    struct Running {
        uint64_t id;
        Routine::Handle handle;
        Weak<Behaviour> owner;
        const Behaviour* ownerKey;
        bool stopped = false;
    };

    void PushCall(Call call);
    Call PopCall();
    static bool Later(const Call& a, const Call& b);
    // Resumes h once; returns false when the routine finished.
    bool Step(Running& r);
    void Arm(WaitState& wait);

    const Time& time_;
    std::vector<Call> heap_;
    std::vector<Call> deferred_;  // asked for during Update, queued again when it ends
    uint64_t nextSeq_ = 1;
    std::vector<Running> routines_;
    uint64_t nextRoutine_ = 1;
    bool updating_ = false;
};

}  // namespace sn
