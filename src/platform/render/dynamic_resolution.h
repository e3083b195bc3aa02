// Chooses the 3D view's render scale from the frames' own costs: the highest scale between
// `lowest` and `highest` whose frames fit the frame budget. Costs are averaged over a window
// of at least `settle` seconds before anything changes; the scale falls a small step when the
// average is over the budget (two when far over) and rises one step only when the average
// leaves room for the bigger view (cost grows with the pixels, the square of the scale) and
// the frames have fit for `holdAfterDrop` seconds since the last fall, so it does not pump
// between two scales. A plain value: no clock and no GL, fed one frame at a time.
#pragma once

namespace kb {

struct ResolutionTuning {
  double budgetMs = 1000.0 / 60.0;
  float lowest = 0.5f, highest = 1.0f;
  float step = 0.05f;
  double settle = 0.5;         // seconds of frames averaged before a change
  double holdAfterDrop = 3.0;  // seconds before rising again after a fall
  double headroom = 0.9;       // a rise must keep the predicted cost under this share
};

class DynamicResolution {
 public:
  using Tuning = ResolutionTuning;

  DynamicResolution() = default;
  explicit DynamicResolution(float start, Tuning tuning = {});

  // One frame: `costMs` is what it cost to make (work and the wait for the rasteriser, not
  // the wait for the next frame's turn), `seconds` how long it lasted. True when the scale
  // changed.
  bool frame(double costMs, double seconds);
  float scale() const { return scale_; }
  const Tuning& tuning() const { return tuning_; }

 private:
  Tuning tuning_;
  float scale_ = 1.0f;
  double windowSeconds_ = 0, windowCost_ = 0;
  int windowFrames_ = 0;
  double sinceDrop_ = 1e9;
};

}  // namespace kb
