/*
 * Decides whether an object tree may be copied, and thins out the error lines when it may not. A
 * request is tested against the scene total, the frame's total and the template's rate, in that
 * order, and is charged to the counters only once it has passed all three. Refusals are counted
 * per limit, so one busy limit does not silence another.
 */
#include "platform/core/spawn_limits.h"

#include "platform/core/game_object.h"

namespace kb {
namespace {

// Counts the object itself and its whole subtree, so a parent with two childless children is 3.
long treeSize(const GameObject& object) {
  long n = 1;
  for (const auto& child : object.children()) n += treeSize(*child);
  return n;
}

}  // namespace

std::string SpawnLimits::admit(const GameObject& original, long frame, double now,
                               const std::function<long()>& countObjects, bool& refused) {
  refused = false;
  if (frame != frame_) {
    frame_ = frame;
    spawnedThisFrame_ = 0;
    // Counted at the first request of a frame, then advanced by the copies made. Objects removed
    // later in the frame free no room until the next one.
    aliveAtFrameStart_ = countObjects();
    // Templates not copied for a while are forgotten, so the table stays small.
    if (perTemplate_.size() > 256)
      std::erase_if(perTemplate_, [&](const auto& e) { return now - e.second.start > 1.0; });
  }
  const long size = treeSize(original);
  const std::string what = "copying " + original.path() + " (" + std::to_string(size) + " object" +
                           (size == 1 ? "" : "s") + ")";
  // With 19990 alive, 8 already copied and a tree of 3, the sum is 20001, which is over the
  // default 20000.
  if (aliveAtFrameStart_ + spawnedThisFrame_ + size > bounds_.objects)
    return refuse(
        kObjects,
        what + " refused: the scene would pass " + std::to_string(bounds_.objects) + " objects",
        now, refused);
  if (spawnedThisFrame_ + size > bounds_.spawnedPerFrame)
    return refuse(kPerFrame,
                  what + " refused: more than " + std::to_string(bounds_.spawnedPerFrame) +
                      " objects copied in one frame",
                  now, refused);
  Window& window = perTemplate_[&original];
  // A negative start marks a template not seen before. The window opens at its first copy and is
  // replaced once a full second has gone by.
  if (window.start < 0.0 || now - window.start >= 1.0) window = {now, 0};
  if (window.copies >= bounds_.copiesPerSecond)
    return refuse(kPerTemplate,
                  what + " refused: more than " + std::to_string(bounds_.copiesPerSecond) +
                      " copies of it in one second",
                  now, refused);
  ++window.copies;
  spawnedThisFrame_ += size;
  return {};
}

std::string SpawnLimits::refuse(Limit limit, const std::string& line, double now, bool& refused) {
  refused = true;
  ++refusedSinceReport_[limit];
  // The caller must go by the flag, since a refusal can return an empty line. Seven silent
  // refusals followed by one that is reported give "7 more".
  if (now - lastReport_[limit] < kReportEvery) return {};
  const long more = refusedSinceReport_[limit] - 1;
  lastReport_[limit] = now;
  refusedSinceReport_[limit] = 0;
  return line +
         (more > 0 ? " (and " + std::to_string(more) + " more refused since the last report)" : "");
}

}  // namespace kb
