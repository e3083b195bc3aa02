/*
 * Keeps calls waiting on the scaled game clock and makes those that are due once per pass. runDue
 * walks a snapshot that shares its entries with calls_, so operations may add or cancel calls
 * while it runs. Finished and cancelled entries are only flagged, then erased at the end of a
 * pass.
 */
#include "platform/core/delayed_calls.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"

namespace kb {

void DelayedCalls::add(Component& target, const std::string& operation, float delay, float rate) {
  auto c = std::make_shared<Call>();
  c->target = target.weak_from_this();
  c->raw = &target;
  c->operation = operation;
  c->due = target.time().time + std::max(0.0f, delay);
  c->rate = rate;
  calls_.push_back(c);
}

void DelayedCalls::cancel(const Component& target, const std::string& operation) {
  for (auto& c : calls_)
    if (c->raw == &target && (operation.empty() || c->operation == operation)) c->cancelled = true;
}

bool DelayedCalls::pending(const Component& target, const std::string& operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](auto& c) {
    return !c->cancelled && c->raw == &target && c->operation == operation && !c->target.expired();
  });
}

void DelayedCalls::runDue(const Time& time, Log& log) {
  if (calls_.empty()) return;
  // Calls added by a call wait for the next pass. The snapshot keeps its space between frames.
  std::vector<std::shared_ptr<Call>> nested;
  // A pass started from inside an operation needs its own snapshot, because the outer pass is
  // still walking snapshot_.
  auto& snapshot = running_ ? nested : snapshot_;
  snapshot.assign(calls_.begin(), calls_.end());
  const bool outer = !running_;
  running_ = true;
  for (auto& c : snapshot) {
    if (c->cancelled) continue;
    auto target = c->target.lock();
    if (!target) {
      c->cancelled = true;
      continue;
    }
    // The small tolerance absorbs rounding: a call due at 1.0 runs when the clock reads 0.999995.
    if (time.time + 1e-5 < c->due) continue;
    // Settled before the call, so a cancel made by the operation itself holds. Repeats count from
    // the due time, not the present: due at 1.0 with rate 0.5 and run at 1.02, the next is due at
    // 1.5.
    if (c->rate > 0.0f)
      c->due += c->rate;
    else
      c->cancelled = true;
    const OpInfo* op = target->typeInfo() ? target->typeInfo()->findOp(c->operation) : nullptr;
    if (!op) {
      log.error("cannot invoke " + c->operation + ": no such operation");
      c->cancelled = true;
      continue;
    }
    op->call(*target, Value{});
  }
  if (outer) running_ = false;
  snapshot.clear();
  std::erase_if(calls_, [](auto& c) { return c->cancelled; });
}

}  // namespace kb
