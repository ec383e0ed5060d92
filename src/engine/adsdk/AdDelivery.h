#pragma once
#include <functional>
#include <memory>

#include "engine/sched/Worker.h"

namespace sn {

// Where the simulated network's notifications are delivered, in the order they were sent: on a
// thread of its own, as a real network's are (in the browser, which has no threads, from the
// page's event loop between frames), or at once on the main loop.
class AdDelivery {
  public:
    explicit AdDelivery(bool ownThread) : worker_(ownThread ? std::make_unique<Worker>(false) : nullptr) {}

    // On the delivery thread; stopping drops what has not been delivered yet.
    void Send(std::function<void()> notification) {
        if (worker_)
            worker_->Run(std::move(notification));
        else
            notification();
    }
    bool OwnThread() const { return worker_ != nullptr; }
    // Blocks until everything sent so far has been delivered (never call it from a notification).
    // The main loop waits at the end of the network's frame, so what a frame sends has reached the
    // handlers, and been posted back, before the next frame starts: runs stay deterministic.
    void WaitIdle() {
        if (worker_) worker_->WaitIdle();
    }

  private:
    std::unique_ptr<Worker> worker_;
};

}  // namespace sn
