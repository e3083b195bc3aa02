/*
 * Runs scheduled events in deadline order: on a worker thread, on the caller of advanceTo() where
 * there are no threads, or one by one on request in manual mode. schedule() fills a queue guarded
 * by mutex_, and advanceTo() moves the clock and wakes run(). Events are called with the lock
 * released, so they may schedule others.
 */
#include "platform/adnetwork/ad_dispatcher.h"

#include "platform/core/threads.h"

namespace kb {

AdDispatcher::AdDispatcher(bool manual, bool lockstep) : manual_(manual), lockstep_(lockstep) {
  if (!manual_ && kThreadsAvailable) thread_ = std::thread([this] { run(); });
}

AdDispatcher::~AdDispatcher() {
  stop();
}

void AdDispatcher::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  idle_.notify_all();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void AdDispatcher::schedule(double delaySeconds, std::function<void()> event) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    // The sequence number keeps events with equal deadlines in the order they were scheduled, and
    // manual mode relies on it alone. With the clock at 10, a delay of 1.5 falls due at 11.5.
    queue_.emplace(Key{manual_ ? 0.0 : now_ + delaySeconds, ++sequence_}, std::move(event));
  }
  wake_.notify_all();
}

void AdDispatcher::advanceTo(double now) {
  if (manual_) return;
  if (!thread_.joinable()) return runDue(now);
  std::unique_lock<std::mutex> lock(mutex_);
  // The clock never runs backwards; an earlier time leaves it as it is.
  if (now > now_) now_ = now;
  if (!due()) return;
  wake_.notify_all();
  if (!lockstep_) return;
  // An event being called has already left the queue, so running_ is checked too; otherwise the
  // frame could go on before that event had finished.
  idle_.wait(lock, [this] { return stopping_ || (!due() && !running_); });
}

void AdDispatcher::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!due()) {
      idle_.notify_all();
      wake_.wait(lock, [this] { return stopping_ || due(); });
      continue;
    }
    auto first = queue_.begin();
    auto event = std::move(first->second);
    queue_.erase(first);
    running_ = true;
    lock.unlock();
    event();
    event = nullptr;  // what the event held goes now, on this thread
    lock.lock();
    running_ = false;
  }
  idle_.notify_all();
}

void AdDispatcher::runDue(double now) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (now > now_) now_ = now;
  // Checked again after each event, so one scheduled with no delay by another event still runs in
  // this call.
  while (!stopping_ && due()) {
    auto first = queue_.begin();
    auto event = std::move(first->second);
    queue_.erase(first);
    lock.unlock();
    event();
    event = nullptr;
    lock.lock();
  }
}

bool AdDispatcher::deliverNext() {
  std::function<void()> event;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return false;
    event = std::move(queue_.begin()->second);
    queue_.erase(queue_.begin());
  }
  event();
  return true;
}

int AdDispatcher::deliverAll() {
  int n = 0;
  // A storm that keeps raising new events still ends: the bound is far above any real flow.
  while (n < 100000 && deliverNext()) ++n;
  return n;
}

std::size_t AdDispatcher::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

}  // namespace kb
