#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/sched/Coroutine.h"

namespace sn {

// What a suspended routine waits for.
struct WaitState {
    enum class Kind { None, NextFrame, GameTime, RealTime, Until } kind = Kind::None;
    double seconds = 0.0;   // as asked by the awaiter, relative to the moment it suspended
    double deadline = 0.0;  // absolute, filled in by the scheduler
    uint64_t frame = 0;
    bool fresh = false;
    std::function<bool()> until;
};

// A timed sequence: a coroutine that awaits Wait(s), WaitReal(s), NextFrame() or WaitUntil(f).
// Owned by the scheduler once started; destroying an unstarted Routine frees its frame.
class Routine {
  public:
    struct promise_type {
        promise_type() {}  // g++ 12 mis-initialises an aggregate promise; keep a real constructor
        WaitState wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    Handle handle_ = nullptr;
};

// Awaitables. The wait is measured from the frame time at which the routine reaches it.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
WaitAwaiter Wait(double gameSeconds);
WaitAwaiter WaitReal(double realSeconds);
WaitAwaiter NextFrame();
WaitAwaiter WaitUntil(std::function<bool()> condition);

// Identifies a started routine, to stop it; empty once it ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace sn
