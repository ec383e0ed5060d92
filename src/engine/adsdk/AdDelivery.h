#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace sn {

// Where the simulated network's notifications are delivered, in the order they were sent: on a
// thread of its own, as a real network's are (in the browser, which has no threads, from the
// page's event loop between frames), or at once on the main loop.
class AdDelivery {
  public:
    explicit AdDelivery(bool ownThread);
    // Stops the thread; notifications not yet delivered are dropped.
    ~AdDelivery();
    AdDelivery(const AdDelivery&) = delete;
    AdDelivery& operator=(const AdDelivery&) = delete;

    void Send(std::function<void()> notification);
    bool OwnThread() const { return ownThread_; }
    // Blocks until everything sent so far has been delivered (never call it from a notification).
    // The main loop waits at the end of the network's frame, so what a frame sends has reached the
    // handlers, and been posted back, before the next frame starts: runs stay deterministic.
    void WaitIdle();

  private:
    void Run();

    bool ownThread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool delivering_ = false;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
    // Browser callbacks still queued when this goes check it, and deliver nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace sn
