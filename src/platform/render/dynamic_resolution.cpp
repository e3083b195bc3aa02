#include "platform/render/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace kb {

DynamicResolution::DynamicResolution(float start, Tuning tuning)
    : tuning_(tuning), scale_(std::clamp(start, tuning.lowest, tuning.highest)) {}

bool DynamicResolution::frame(double costMs, double seconds) {
  // A stall (loading, a window dragged) says nothing about the view's cost.
  if (!(costMs >= 0) || !(seconds > 0) || seconds >= 0.25) return false;
  windowSeconds_ += seconds;
  windowCost_ += costMs;
  ++windowFrames_;
  sinceDrop_ += seconds;
  if (windowSeconds_ < tuning_.settle) return false;
  const double mean = windowCost_ / windowFrames_;
  windowSeconds_ = windowCost_ = 0;
  windowFrames_ = 0;

  const double budget = tuning_.budgetMs;
  float next = scale_;
  if (mean > budget) {
    next = scale_ - tuning_.step * (mean > budget * 1.3 ? 2.0f : 1.0f);
  } else if (sinceDrop_ >= tuning_.holdAfterDrop) {
    const float up = std::min(scale_ + tuning_.step, tuning_.highest);
    const double grow = double(up) * up / (double(scale_) * scale_);
    if (mean * grow <= budget * tuning_.headroom) next = up;
  }
  // Rounded to whole steps, so a long run never drifts off the grid.
  next = std::round(next / tuning_.step) * tuning_.step;
  next = std::clamp(next, tuning_.lowest, tuning_.highest);
  if (std::abs(next - scale_) < 1e-4f) return false;
  if (next < scale_) sinceDrop_ = 0;
  scale_ = next;
  return true;
}

}  // namespace kb
