// The test network's own thread: events scheduled with a latency run there, in deadline order,
// as a real SDK raises its callbacks. Its clock is the engine's real time, handed over each
// frame (advanceTo), so a headless run at fixed frames sees the same latencies as a windowed
// one. In lockstep advanceTo waits until the thread has raised every event that has come due,
// so what a frame hands to the main thread does not depend on how the threads were scheduled;
// otherwise the events come whenever the thread gets to them, like a real SDK's.
// Where the build has no threads (the browser), advanceTo raises the events that have come due
// itself, on the main thread, in the same deadline order.
// In manual mode nothing runs by itself: the events wait in order until a test delivers them,
// on whatever thread the test chooses.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace kb {

class AdDispatcher {
 public:
  explicit AdDispatcher(bool manual, bool lockstep = true);
  ~AdDispatcher();
  AdDispatcher(const AdDispatcher&) = delete;
  AdDispatcher& operator=(const AdDispatcher&) = delete;

  void schedule(double delaySeconds, std::function<void()> event);
  // Moves the clock on (seconds, the engine's real time); in lockstep, also waits until every
  // event due by then has run on the network's thread. No effect in manual mode.
  void advanceTo(double now);
  // Stops the thread; events not yet run are dropped.
  void stop();

  // Manual mode: runs the oldest waiting event on the calling thread; false when none waits.
  bool deliverNext();
  // Runs events until none waits (events raised by delivered ones included); returns how many.
  int deliverAll();
  std::size_t pending() const;
  bool manual() const { return manual_; }

 private:
  using Key = std::pair<double, std::uint64_t>;
  void run();
  void runDue(double now);  // without a thread: raises what has come due on this thread
  bool due() const { return !queue_.empty() && queue_.begin()->first.first <= now_; }

  const bool manual_;
  const bool lockstep_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<Key, std::function<void()>> queue_;
  std::uint64_t sequence_ = 0;
  double now_ = 0.0;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kb
