// Chooses the 3D view's render scale from the frames' own costs: the highest scale between
// `lowest` and `highest` whose frames fit the frame budget. Costs are gathered over a window
// of at least `settle` seconds before anything changes, and the window's cost is the one 80 %
// of its frames stay under: sustained cost counts, a few frames of shader compiles or uploads
// (the first frames of a scene) do not. The scale falls a small step when that cost is over
// the budget (two when far over) and rises one step only when the cost it
// predicts for the bigger view leaves room (fixed work plus pixels, the square of the scale,
// fitted from the costs seen at two scales), the frames have fit for `holdAfterDrop` seconds
// since the last fall, and the scale it would rise to did not fail in the last
// `retryFailed` seconds, so it does not pump between two scales.
//
// At the lowest scale and still over budget, it sheds the view's dearest extra (the renderer
// drops the sun's shadow map): a weak machine keeps its frame rate at a plainer look. What
// shedding saved is measured over the next window; the extra comes back only when the frames
// have fit for `retryFailed` seconds and would still fit with that cost added back, and the
// scale rises only once it is back. A plain value: no clock and no GL, fed one frame at a time.
#pragma once
#include <array>
#include <cstddef>

namespace kb {

struct ResolutionTuning {
  double budgetMs = 1000.0 / 60.0;
  float lowest = 0.5f, highest = 1.0f;
  float step = 0.05f;
  double settle = 0.5;         // seconds of frames averaged before a change
  double holdAfterDrop = 3.0;  // seconds before rising again after a fall
  double retryFailed = 20.0;   // seconds before trying again a scale that was too costly
  double headroom = 0.9;       // a rise must keep the predicted cost under this share
};

class DynamicResolution {
 public:
  using Tuning = ResolutionTuning;

  DynamicResolution() = default;
  explicit DynamicResolution(float start, Tuning tuning = {});

  // One frame: `costMs` is what it cost to make (work and the wait for the rasteriser, not
  // the wait for the next frame's turn), `seconds` how long it lasted. True when the scale
  // or the shedding changed.
  bool frame(double costMs, double seconds);
  float scale() const { return scale_; }
  // Whether the view should be drawn without its dearest extra.
  bool shed() const { return shed_; }
  const Tuning& tuning() const { return tuning_; }

 private:
  Tuning tuning_;
  float scale_ = 1.0f;
  double windowSeconds_ = 0;
  std::array<float, 256> windowCosts_{};  // the latest frames of the window
  std::size_t windowFrames_ = 0;
  double windowCost() const;
  double predictedCost(float up, double cost) const;

  double sinceDrop_ = 1e9;
  float failedScale_ = 2.0f;  // the last scale that was too costly
  float lastScale_ = 0;       // the scale before the last change, and its window cost there
  double lastCost_ = 0;

  bool shed_ = false;
  double shedCost_ = 0;     // the window's cost when it shed
  double shedSaving_ = -1;  // what shedding saved, from the window after (-1: not measured yet)
  double sinceShed_ = 0;
  bool shedChange(double cost);
};

}  // namespace kb
