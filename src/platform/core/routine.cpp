#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace kb {

namespace {
// Waits that land within this of their deadline count as due, so that a 0.1 s wait at 60 frames
// a second resumes after six frames whatever the rounding of the accumulated time.
constexpr double kDueSlack = 1e-5;
}  // namespace

bool RoutineScheduler::step(Entry& e, const Time& time, Log& log) {
  auto h = e.routine.handle();
  e.running = true;
  h.resume();
  e.running = false;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      log.error(std::string("a timed routine failed: ") + ex.what());
    } catch (...) {
      log.error("a timed routine failed");
    }
    return false;
  }
  if (h.done() || e.cancelled) return false;
  const WaitRequest& w = h.promise().wait;
  e.kind = w.kind;
  e.frame = time.frameCount;
  e.deadline = (w.kind == WaitKind::Real ? time.realTime : time.time) + w.seconds;
  return true;
}

void RoutineScheduler::start(GameObject& owner, Routine routine, const Time& time, Log& log,
                             const Component* starter) {
  if (!routine.valid()) return;
  if (!owner.activeInHierarchy()) {
    log.error("a timed routine cannot start on the inactive object " + owner.path());
    return;
  }
  ++started_;
  auto e = std::make_shared<Entry>();
  e->routine = std::move(routine);
  e->owner = &owner;
  e->starter = starter;
  entries_.push_back(e);  // listed before the first step, so that step can cancel it
  if (!step(*e, time, log)) e->cancelled = true;
  sweep();
}

void RoutineScheduler::resumeDue(const Time& time, Log& log) {
  // Routines started by a resumed step wait for the next pass. The snapshot keeps its space
  // between frames; a nested pass (a step that resumes routines itself) takes its own.
  std::vector<std::shared_ptr<Entry>> nested;
  auto& snapshot = resuming_ ? nested : snapshot_;
  snapshot.assign(entries_.begin(), entries_.end());
  const bool outer = !resuming_;
  resuming_ = true;
  for (auto& e : snapshot) {
    if (e->cancelled || e->frame >= time.frameCount) continue;
    const double now = e->kind == WaitKind::Real ? time.realTime : time.time;
    if (e->kind != WaitKind::NextFrame && now + kDueSlack < e->deadline) continue;
    if (!step(*e, time, log)) e->cancelled = true;
  }
  if (outer) resuming_ = false;
  snapshot.clear();
  sweep();
}

void RoutineScheduler::cancelOwnedBy(const GameObject* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->cancelled = true;
}

void RoutineScheduler::cancelStartedBy(const Component* starter) {
  for (auto& e : entries_)
    if (e->starter == starter) e->cancelled = true;
  sweep();
}

void RoutineScheduler::sweep() {
  // A cancelled routine that is still running its step is kept until that step returns.
  std::erase_if(entries_, [](const auto& e) { return e->cancelled && !e->running; });
}

void RoutineScheduler::clear() {
  for (auto& e : entries_) e->cancelled = true;
  sweep();
}

std::size_t RoutineScheduler::count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->cancelled; });
}

std::size_t RoutineScheduler::countOwnedBy(const GameObject* owner) const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [&](auto& e) { return !e->cancelled && e->owner == owner; });
}

}  // namespace kb
