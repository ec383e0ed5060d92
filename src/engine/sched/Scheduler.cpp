#include "engine/sched/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace sn {
namespace {
// Waits compare against absolute deadlines; this absorbs the rounding of summed frame times so a
// 0.05 s wait at 60 fps ends on its third frame, not its fourth.
constexpr double kTimeEpsilon = 1e-7;
// The most runs of one repeating call in one frame (a 1 s tick at x1000 needs 17).
constexpr int kMaxCatchUp = 1000;
}  // namespace

// Only leaves the request in the promise; fresh tells Arm, which has the clock, that the deadline
// is still to be worked out.
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = state;
    h.promise().wait.fresh = true;
}

WaitAwaiter Wait(double gameSeconds) {
    WaitAwaiter a;
    a.state.kind = WaitState::Kind::GameTime;
    a.state.seconds = gameSeconds;
    return a;
}
WaitAwaiter WaitReal(double realSeconds) {
    WaitAwaiter a;
    a.state.kind = WaitState::Kind::RealTime;
    a.state.seconds = realSeconds;
    return a;
}
WaitAwaiter NextFrame() {
    WaitAwaiter a;
    a.state.kind = WaitState::Kind::NextFrame;
    return a;
}
WaitAwaiter WaitUntil(std::function<bool()> condition) {
    WaitAwaiter a;
    a.state.kind = WaitState::Kind::Until;
    a.state.until = std::move(condition);
    return a;
}

Scheduler::~Scheduler() {
    Clear();
}

// The standard heap keeps its greatest element in front, so the earlier call must compare as the
// greater: due 1.0 comes before 2.0, and on equal times seq 4 before 5.
bool Scheduler::Later(const Call& a, const Call& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

void Scheduler::PushCall(Call call) {
    heap_.push_back(std::move(call));
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

Scheduler::Call Scheduler::PopCall() {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    Call c = std::move(heap_.back());
    heap_.pop_back();
    return c;
}

void Scheduler::Invoke(Behaviour* owner, const std::string& name, double delay, double repeatRate,
                       std::function<void()> fn) {
    if (!owner || !fn) return;
    Call c;
    c.due = time_.GameTime() + std::max(0.0, delay);
    c.seq = nextSeq_++;
    c.rate = repeatRate;
    c.owner = owner;
    c.ownerKey = owner;
    c.name = name;
    c.fn = std::move(fn);
    PushCall(std::move(c));
}

void Scheduler::Cancel(const Behaviour* owner, const std::string* name) {
    for (auto* calls : {&heap_, &deferred_})
        for (auto& c : *calls)
            if (c.ownerKey == owner && (!name || c.name == *name)) c.cancelled = true;
}

bool Scheduler::IsPending(const Behaviour* owner, const std::string& name) const {
    for (const auto* calls : {&heap_, &deferred_})
        for (auto& c : *calls)
            if (!c.cancelled && c.ownerKey == owner && c.name == name && c.owner) return true;
    return false;
}

void Scheduler::Update() {
    const double now = time_.GameTime();
    const uint64_t frame = time_.FrameCount();
    // Calls asked for while this runs wait for the next frame, even when already due; they are
    // set aside, not left at the front, so the due calls behind them still run this frame.
    const uint64_t seqLimit = nextSeq_;
    while (!heap_.empty() && heap_.front().due <= now + kTimeEpsilon) {
        Call c = PopCall();
        if (c.cancelled || !c.owner) continue;
        if (c.seq >= seqLimit && !c.repeat) {
            deferred_.push_back(std::move(c));
            continue;
        }
        if (c.rate >= 0.0) {
            // A frame longer than the period runs the missed repeats in due order among the other
            // calls; past kMaxCatchUp runs in one frame the rest are skipped, keeping the phase.
            if (c.runsFrame != frame) {
                c.runsFrame = frame;
                c.runs = 0;
            }
            ++c.runs;
            const double rate = std::max(c.rate, 1e-4);
            // Re-queue before running so the call can cancel itself by name.
            Call next = c;
            next.due = c.due + rate;
            if (next.due <= now + kTimeEpsilon && c.runs >= kMaxCatchUp)
                next.due += std::ceil((now + kTimeEpsilon - next.due) / rate) * rate;
            next.seq = nextSeq_++;
            next.repeat = true;
            PushCall(std::move(next));
        }
        auto fn = c.fn;
        fn();
    }
    for (auto& c : deferred_) PushCall(std::move(c));
    deferred_.clear();

    // Routines: a fixed count, so routines started now begin waiting from this frame.
    updating_ = true;
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = routines_[i];
        if (r.stopped) continue;
        if (!r.owner) {
            r.stopped = true;
            continue;
        }
        WaitState& w = r.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitState::Kind::None:
                ready = true;
                break;
            case WaitState::Kind::NextFrame:
                ready = time_.FrameCount() > w.frame;
                break;
            case WaitState::Kind::GameTime:
                ready = time_.GameTime() + kTimeEpsilon >= w.deadline;
                break;
            case WaitState::Kind::RealTime:
                ready = time_.RealTime() + kTimeEpsilon >= w.deadline;
                break;
            case WaitState::Kind::Until:
                ready = !w.until || w.until();
                break;
        }
        if (!ready) continue;
        // routines_ may grow while stepping: step through a copy of the slot.
        Running slot = routines_[i];
        bool alive = Step(slot);
        Running& after = routines_[i];
        if (!alive) after.stopped = true;
    }
    updating_ = false;
    auto dead = std::remove_if(routines_.begin(), routines_.end(), [](Running& r) {
        if (r.stopped && r.handle) r.handle.destroy();
        return r.stopped;
    });
    routines_.erase(dead, routines_.end());

    // Drop cancelled calls and calls of dead owners so the queue does not grow.
    if (heap_.size() > 64) {
        auto gone =
            std::remove_if(heap_.begin(), heap_.end(), [](const Call& c) { return c.cancelled || !c.owner; });
        if (gone != heap_.end()) {
            heap_.erase(gone, heap_.end());
            std::make_heap(heap_.begin(), heap_.end(), Later);
        }
    }
}

// Arms each wait once: 0.05 s reached at game time 2.0 gets the deadline 2.05. The stored frame
// number holds NextFrame back until the frame count has grown.
void Scheduler::Arm(WaitState& w) {
    if (!w.fresh) return;
    w.fresh = false;
    w.frame = time_.FrameCount();
    if (w.kind == WaitState::Kind::GameTime) w.deadline = time_.GameTime() + w.seconds;
    if (w.kind == WaitState::Kind::RealTime) w.deadline = time_.RealTime() + w.seconds;
}

bool Scheduler::Step(Running& r) {
    r.handle.resume();
    // final_suspend keeps a finished frame alive, so done() can be asked here; the sweep in Update
    // destroys it.
    if (r.handle.done()) return false;
    Arm(r.handle.promise().wait);
    return true;
}

RoutineHandle Scheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner) {
        h.destroy();
        return {};
    }
    Running r{nextRoutine_++, h, owner, owner};
    // Run to the first wait at once, as a call would.
    h.resume();
    // A routine that ends without waiting never enters the list, and the caller gets an empty
    // handle.
    if (h.done()) {
        h.destroy();
        return {};
    }
    Arm(h.promise().wait);
    routines_.push_back(r);
    return RoutineHandle{r.id};
}

void Scheduler::Stop(uint64_t routineId) {
    for (auto& r : routines_)
        if (r.id == routineId) r.stopped = true;
    // During Update's pass, erasing would shift the indexes and could destroy the frame now
    // running, so Update's own sweep does it afterwards.
    if (!updating_) {
        auto dead = std::remove_if(routines_.begin(), routines_.end(), [](Running& r) {
            if (r.stopped && r.handle) r.handle.destroy();
            return r.stopped;
        });
        routines_.erase(dead, routines_.end());
    }
}

void Scheduler::StopAll(const Behaviour* owner) {
    bool any = false;
    for (auto& r : routines_)
        if (r.ownerKey == owner) r.stopped = any = true;
    // Ids start at 1, so 0 matches no routine and only the sweep runs.
    if (any && !updating_) Stop(0);
}

void Scheduler::Clear() {
    heap_.clear();
    deferred_.clear();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
}

}  // namespace sn
