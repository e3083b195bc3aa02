#include "platform/render/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace kb {

DynamicResolution::DynamicResolution(float start, Tuning tuning)
    : tuning_(tuning), scale_(std::clamp(start, tuning.lowest, tuning.highest)) {}

bool DynamicResolution::frame(double costMs, double seconds) {
  // A stall (loading, a window dragged) says nothing about the view's cost.
  constexpr double kStall = 0.25;
  if (!(costMs >= 0) || !(seconds > 0) || seconds >= kStall || costMs >= kStall * 1000)
    return false;
  windowSeconds_ += seconds;
  windowCosts_[windowFrames_++ % windowCosts_.size()] = static_cast<float>(costMs);
  sinceDrop_ += seconds;
  sinceShed_ += seconds;
  if (windowSeconds_ < tuning_.settle) return false;
  const double cost = windowCost();
  windowSeconds_ = 0;
  windowFrames_ = 0;
  if (shedChange(cost)) return true;

  const double budget = tuning_.budgetMs;
  float next = scale_;
  if (cost > budget) {
    next = scale_ - tuning_.step * (cost > budget * 1.3 ? 2.0f : 1.0f);
  } else if (!shed_ && sinceDrop_ >= tuning_.holdAfterDrop) {
    const float up = std::min(scale_ + tuning_.step, tuning_.highest);
    const bool failedLately = up >= failedScale_ - 1e-4f && sinceDrop_ < tuning_.retryFailed;
    if (!failedLately && predictedCost(up, cost) <= budget * tuning_.headroom) next = up;
  }
  // Rounded to whole steps, so a long run never drifts off the grid.
  next = std::round(next / tuning_.step) * tuning_.step;
  next = std::clamp(next, tuning_.lowest, tuning_.highest);
  if (std::abs(next - scale_) < 1e-4f) return false;
  if (next < scale_) {
    sinceDrop_ = 0;
    failedScale_ = scale_;
  }
  lastScale_ = scale_;
  lastCost_ = cost;
  scale_ = next;
  return true;
}

// Sheds at the floor when over budget; brings the extra back when it would fit again. True when
// it changed (the scale then stays as it is for this window).
bool DynamicResolution::shedChange(double cost) {
  const double budget = tuning_.budgetMs;
  const bool atFloor = scale_ <= tuning_.lowest + 1e-4f;
  if (!shed_) {
    if (!atFloor || cost <= budget) return false;
    shed_ = true;
    shedCost_ = cost;
    shedSaving_ = -1;
    sinceShed_ = 0;
    return true;
  }
  if (shedSaving_ < 0) {
    shedSaving_ = std::max(0.0, shedCost_ - cost);
    return false;
  }
  if (cost > budget || sinceShed_ < tuning_.retryFailed) return false;
  if (cost + shedSaving_ > budget * tuning_.headroom) return false;
  shed_ = false;
  sinceDrop_ = 0;  // the scale waits a while before rising over the restored view
  return true;
}

// The cost 80 % of the window's frames stay under.
double DynamicResolution::windowCost() const {
  std::array<float, 256> costs = windowCosts_;
  const std::size_t n = std::min(windowFrames_, costs.size());
  const auto at = costs.begin() + static_cast<std::ptrdiff_t>((n * 4) / 5);
  std::nth_element(costs.begin(), at, costs.begin() + static_cast<std::ptrdiff_t>(n));
  return *at;
}

// A frame's cost is some fixed work plus the pixels (the square of the scale). With costs
// measured at two scales the two parts are known; before that, half of it is taken as pixels
// (a rise that proves too costly falls back and is not tried again for a while).
double DynamicResolution::predictedCost(float up, double cost) const {
  const double s2 = double(scale_) * scale_, u2 = double(up) * up;
  const double l2 = double(lastScale_) * lastScale_;
  if (lastScale_ > 0 && std::abs(s2 - l2) > 0.01) {
    const double perPixel = (cost - lastCost_) / (s2 - l2);
    const double fixed = cost - perPixel * s2;
    if (perPixel > 0 && fixed >= 0) return fixed + perPixel * u2;
  }
  return cost * (0.5 + 0.5 * u2 / s2);
}

}  // namespace kb
