#include "platform/input/axis_binding.h"

#include <algorithm>

namespace kb {

namespace {
float moveTowards(float from, float to, float maxStep) {
  if (to > from) return std::min(from + maxStep, to);
  return std::max(from - maxStep, to);
}
}  // namespace

float smoothAxis(float current, float raw, float dt, const AxisBinding& b) {
  if (raw == 0.0f) return moveTowards(current, 0.0f, b.gravity * dt);
  // Reversing starts from the centre rather than crawling back through it.
  if (b.snap && current != 0.0f && (current > 0.0f) != (raw > 0.0f)) current = 0.0f;
  return moveTowards(current, raw, b.sensitivity * dt);
}

}  // namespace kb
