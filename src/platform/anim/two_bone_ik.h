// Analytic two-bone inverse kinematics on a pose: turns a limb's upper and lower bones so that
// its end reaches a model-space point, bending in the plane it already bends in.
#pragma once
#include <vector>

#include "platform/anim/skeleton.h"

namespace kb {

struct LimbBones {
  int root = -1, mid = -1, end = -1;
  bool valid() const { return root >= 0 && mid >= 0 && end >= 0; }
};

// `globals` holds the pose's model-space matrices and is brought up to date. `bendHint` is the
// direction the middle joint bends towards when the limb is straight (knees forward, elbows back).
void solveTwoBoneIK(const Skeleton& skeleton, SkeletonPose& pose, std::vector<glm::mat4>& globals,
                    const LimbBones& limb, glm::vec3 target, float weight, glm::vec3 bendHint);
// Turns a bone so that its model-space rotation moves towards `target` by `weight`.
void turnBoneTo(const Skeleton& skeleton, SkeletonPose& pose, std::vector<glm::mat4>& globals,
                int bone, glm::quat target, float weight);

}  // namespace kb
