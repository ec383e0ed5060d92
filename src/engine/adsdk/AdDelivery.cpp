/*
 * Passes notifications to a worker through a locked queue, to the browser's event loop, or
 * straight to the handler on the caller's thread. The mutex guards the queue and both flags, and
 * is released while a notification runs, so that one may send more.
 */
#include "engine/adsdk/AdDelivery.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace sn {

#ifdef __EMSCRIPTEN__
namespace {
// The page's event loop calls this between animation frames, like a browser ad script's callback.
struct Later {
    std::weak_ptr<char> alive;
    std::function<void()> fn;
};
void DeliverLater(void* arg) {
    // Takes ownership of what Send allocated, so it is freed even when the notification is
    // skipped.
    std::unique_ptr<Later> later(static_cast<Later*>(arg));
    if (!later->alive.expired()) later->fn();
}
}  // namespace
#endif

AdDelivery::AdDelivery(bool ownThread) : ownThread_(ownThread) {
#ifndef __EMSCRIPTEN__
    // Started in the body, once the members Run uses are built.
    if (ownThread_) thread_ = std::thread([this] { Run(); });
#endif
}

AdDelivery::~AdDelivery() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    // A notification already running finishes first; the join waits for it.
    if (thread_.joinable()) thread_.join();
}

void AdDelivery::Send(std::function<void()> notification) {
    if (!ownThread_) {
        notification();
        return;
    }
#ifdef __EMSCRIPTEN__
    emscripten_async_call(&DeliverLater, new Later{alive_, std::move(notification)}, 0);
#else
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(notification));
    }
    wake_.notify_one();
#endif
}

void AdDelivery::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::function<void()> next = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking, or WaitIdle could see an empty queue and return while the last
        // notification still runs.
        delivering_ = true;
        lock.unlock();
        next();
        lock.lock();
        delivering_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void AdDelivery::WaitIdle() {
#ifndef __EMSCRIPTEN__
    if (!ownThread_) return;
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && !delivering_); });
#endif
}

}  // namespace sn
