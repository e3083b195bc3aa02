// Timed routines as C++20 coroutines: a function returning Routine that co_awaits waits.
//
//   Routine gameManager::WhenParked() {
//     ParkedImg->setActive(true);
//     co_await WaitForSeconds{1.0f};
//     ParkedImg->setActive(false);
//   }
//
// Started with Component::startRoutine: the first step runs at once. Waits are scaled game time
// (held at time scale 0), real time, or the next frame; every wait yields at least one frame.
// Write routines as member functions or free functions taking their inputs by value: a lambda
// coroutine must not capture, because its captures die before the routine resumes.
#pragma once

#include <cstdint>
#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace kb {

enum class WaitKind { NextFrame, Scaled, Real };

struct WaitRequest {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0.0;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = request; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled game time: a time scale of 0 holds it, 0.25 stretches it fourfold.
struct WaitForSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::Scaled, seconds}}; }
};
struct WaitForSecondsRealtime {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::Real, seconds}}; }
};
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::NextFrame, 0.0}}; }
};

class Component;
class GameObject;
class Log;
struct Time;

// The engine's list of running routines, each owned by a scene object.
class RoutineScheduler {
 public:
  // The starter, when given, is the component whose frame the routine may refer to.
  void start(GameObject& owner, Routine routine, const Time& time, Log& log, const Component* starter = nullptr);
  // Resumes every routine whose wait has run out (step 4 of the frame).
  void resumeDue(const Time& time, Log& log);
  // Drops the routines of an object that stopped being active; a running step finishes first.
  void cancelOwnedBy(const GameObject* owner);
  // Drops the routines a component started, when that component alone is destroyed.
  void cancelStartedBy(const Component* starter);
  void clear();
  std::size_t count() const;
  std::size_t countOwnedBy(const GameObject* owner) const;
  // How many routines have been started, ever.
  std::uint64_t started() const { return started_; }

 private:
  std::uint64_t started_ = 0;
  struct Entry {
    Routine routine;
    const GameObject* owner = nullptr;
    const Component* starter = nullptr;
    bool cancelled = false;
    bool running = false;
    WaitKind kind = WaitKind::NextFrame;
    double deadline = 0.0;
    long frame = 0;
  };
  // Runs one step; returns false when the routine has ended or failed.
  bool step(Entry& e, const Time& time, Log& log);
  void sweep();

  std::vector<std::shared_ptr<Entry>> entries_;
  std::vector<std::shared_ptr<Entry>> snapshot_;  // the due pass's view, kept for its space
  bool resuming_ = false;
};

}  // namespace kb
