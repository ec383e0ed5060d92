#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sn {

// Runs jobs away from the frame, one at a time in the order handed over: on a thread of its own
// (in the browser, which has no threads, from the page's event loop between frames). A job reports
// back through Engine::Post. Headless runs wait for each job as it is handed over, so that what it
// posts lands on the next frame and runs repeat exactly.
class Worker {
  public:
    explicit Worker(bool waitForEachJob);
    // Waits for the job under way; jobs not yet started are dropped.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Run(std::function<void()> job);
    // True from Run until its job (and any queued before it) has finished.
    bool Busy() const;
    // Blocks until every job handed over has finished.
    void WaitIdle();

  private:
    void Loop();

    bool waitForEachJob_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<std::function<void()>> queue_;
    int running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace sn
