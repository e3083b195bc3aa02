// Keyframed clips: per bone, rotation keys (and optionally position keys) at shared times,
// sampled with spherical blends between keys, looping or holding the last key.
#pragma once
#include <string>
#include <vector>

#include "platform/anim/skeleton.h"

namespace kb {

struct BoneTrack {
  std::string bone;
  std::vector<float> times;          // seconds, increasing
  std::vector<glm::quat> rotations;  // one per time
  std::vector<glm::vec3> positions;  // empty, or one per time
  int boneIndex = -1;                // set by bind(); -1 skips the track
};

struct AnimationClip {
  std::string name;
  float duration = 1.0f;
  bool loop = true;
  std::vector<BoneTrack> tracks;

  // Resolves bone names; returns the names the skeleton lacks (their tracks are skipped).
  std::vector<std::string> bind(const Skeleton& skeleton);
  // Writes the tracks' bones at clip time t into `pose` (other bones are left as they are).
  void sample(float t, SkeletonPose& pose) const;
  // Clip time after `elapsed` seconds of play.
  float wrap(float elapsed) const;
};

}  // namespace kb
