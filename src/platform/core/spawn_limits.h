// Bounds a scene cannot pass by copying objects (Engine::instantiate): objects alive, objects made
// by copies in one frame, and copies of one template per second. A copy beyond them is refused
// with an error line (one per limit, then at most one every kReportEvery seconds saying how many
// more were refused), so a template that copies itself cannot take the machine with it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace kb {

class GameObject;

class SpawnLimits {
 public:
  struct Bounds {
    long objects = 20000;
    long spawnedPerFrame = 2000;
    int copiesPerSecond = 120;  // of one template
  };
  static constexpr double kReportEvery = 10.0;

  // Stress benchmarks go past what a scene may do; nothing else changes these.
  void setBounds(const Bounds& bounds) { bounds_ = bounds; }
  const Bounds& bounds() const { return bounds_; }

  // Empty when a copy of `original` may be made in frame `frame` at real time `now`; otherwise
  // the error line to log (empty too when that refusal was reported lately). `countObjects`
  // counts the objects alive; it is called at most once a frame. A refusal sets `refused`.
  std::string admit(const GameObject& original, long frame, double now,
                    const std::function<long()>& countObjects, bool& refused);

 private:
  struct Window {
    double start = -1.0;
    int copies = 0;
  };
  enum Limit { kObjects, kPerFrame, kPerTemplate, kLimits };
  std::string refuse(Limit limit, const std::string& line, double now, bool& refused);

  Bounds bounds_;
  long frame_ = -1;
  long aliveAtFrameStart_ = 0;
  long spawnedThisFrame_ = 0;
  std::unordered_map<const GameObject*, Window> perTemplate_;
  double lastReport_[kLimits] = {-1e9, -1e9, -1e9};
  long refusedSinceReport_[kLimits] = {0, 0, 0};
};

}  // namespace kb
