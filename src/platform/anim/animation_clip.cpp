/*
 * Samples keyframed tracks into a pose. bind has to run first, since sample skips tracks whose
 * boneIndex is still -1, and wrap turns play time into the clip time that sample expects.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace kb {

std::vector<std::string> AnimationClip::bind(const Skeleton& skeleton) {
  std::vector<std::string> missing;
  for (BoneTrack& t : tracks) {
    t.boneIndex = skeleton.find(t.bone);
    if (t.boneIndex < 0) missing.push_back(t.bone);
  }
  return missing;
}

float AnimationClip::wrap(float elapsed) const {
  if (duration <= 0.0f) return 0.0f;
  // A looping clip of 1 second at 2.25 elapsed gives 0.25, and at exactly 1 it is back at 0.
  if (loop) return std::fmod(std::max(elapsed, 0.0f), duration);
  return std::clamp(elapsed, 0.0f, duration);
}

void AnimationClip::sample(float t, SkeletonPose& pose) const {
  for (const BoneTrack& tr : tracks) {
    if (tr.boneIndex < 0 || tr.times.empty() ||
        static_cast<std::size_t>(tr.boneIndex) >= pose.rotation.size())
      continue;
    const std::size_t n = std::min(tr.times.size(), tr.rotations.size());
    if (n == 0) continue;
    std::size_t k = 0;
    while (k + 1 < n && tr.times[k + 1] <= t) ++k;
    // On the last key next equals k, so the span is 0, f is 0 and that key is held.
    const std::size_t next = std::min(k + 1, n - 1);
    const float span = tr.times[next] - tr.times[k];
    const float f = span > 1e-6f ? std::clamp((t - tr.times[k]) / span, 0.0f, 1.0f) : 0.0f;
    const auto bone = static_cast<std::size_t>(tr.boneIndex);
    pose.rotation[bone] = glm::slerp(tr.rotations[k], tr.rotations[next], f);
    if (tr.positions.size() >= n)
      pose.position[bone] = glm::mix(tr.positions[k], tr.positions[next], f);
  }
}

}  // namespace kb
