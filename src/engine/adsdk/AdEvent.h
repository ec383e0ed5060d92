#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace sn {

// One notification of an ad object. Handlers are added on the main loop before the ad loads;
// the network raises the notification on its own delivery thread, so both sides take the lock,
// and the handlers run outside it (a handler may add another).
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    void Raise(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            copy = handlers_;
        }
        for (const Handler& h : copy) h(args...);
    }
    size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace sn
