/*
 * Hands jobs to a thread, or in the browser to a zero-delay callback, and counts the unfinished
 * ones in running_. On the thread path, Run queues a job and wakes Loop, which takes jobs from the
 * front and lowers the count once each returns. Busy and WaitIdle read that count under mutex_.
 */
#include "engine/sched/Worker.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace sn {

#ifdef __EMSCRIPTEN__
namespace {
struct Later {
    std::weak_ptr<char> alive;
    std::function<void()> job;
};
void RunLater(void* arg) {
    std::unique_ptr<Later> later(static_cast<Later*>(arg));
    // The job captures a raw this, so it is dropped once the Worker, and alive_ with it, is gone.
    if (!later->alive.expired()) later->job();
}
}  // namespace
#endif

Worker::Worker(bool waitForEachJob) : waitForEachJob_(waitForEachJob) {
#ifndef __EMSCRIPTEN__
    thread_ = std::thread([this] { Loop(); });
#endif
}

Worker::~Worker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::Run(std::function<void()> job) {
#ifdef __EMSCRIPTEN__
    if (waitForEachJob_) {
        job();
        return;
    }
    // The wrapper keeps Busy() true until the job has run between frames.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++running_;
    }
    emscripten_async_call(&RunLater,
                          new Later{alive_,
                                    [this, job = std::move(job)] {
                                        job();
                                        std::lock_guard<std::mutex> lock(mutex_);
                                        --running_;
                                    }},
                          0);
#else
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(job));
        // Raised under the same lock as the push, so Loop cannot lower it first.
        ++running_;
    }
    wake_.notify_one();
    if (waitForEachJob_) WaitIdle();
#endif
}

bool Worker::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_ > 0;
}

void Worker::WaitIdle() {
#ifndef __EMSCRIPTEN__
    std::unique_lock<std::mutex> lock(mutex_);
    // Dropped jobs stay counted in running_, so stopping_ must end the wait too.
    idle_.wait(lock, [this] { return stopping_ || running_ == 0; });
#endif
}

void Worker::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(queue_.front());
        queue_.erase(queue_.begin());
        // Unlocked while the job runs, so other threads can queue work or call Busy meanwhile.
        lock.unlock();
        job();
        lock.lock();
        --running_;
        if (running_ == 0) idle_.notify_all();
    }
}

}  // namespace sn
