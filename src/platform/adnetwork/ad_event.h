// One event of an advertisement object: handlers attach and detach by id, from any thread, and
// the network raises the event from its own thread. A handler runs outside the lock, so it may
// detach itself or others while it is called.
#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace kb {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int attach(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }
  void detach(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  void detachAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.clear();
  }
  std::size_t count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handlers_.size();
  }
  void raise(Args... args) const {
    std::vector<std::pair<int, Handler>> copy;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      copy = handlers_;
    }
    for (auto& h : copy) h.second(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};

}  // namespace kb
