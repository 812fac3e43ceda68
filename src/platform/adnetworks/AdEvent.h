#pragma once
// An ad SDK event: handlers subscribe on the main loop; the SDK may raise it from any thread,
// so the handler list is guarded and copied before the handlers run.
#include <functional>
#include <mutex>
#include <vector>

namespace owl {

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    void subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    void clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    void raise(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (const Handler& handler : copy) handler(args...);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace owl
