/*
 * Both functions read model-space matrices, work out the turn they need, write it back as local
 * rotations and then recompute the matrices. Calls can therefore follow one another on the same
 * pose, each starting from the last one's result.
 */
#include "platform/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {

glm::vec3 origin(const glm::mat4& m) {
  return glm::vec3(m[3]);
}
glm::quat rotationOf(const glm::mat4& m) {
  return glm::normalize(glm::quat_cast(glm::mat3(m)));
}
float angleBetween(glm::vec3 a, glm::vec3 b) {
  // Rounding can carry the dot product just past 1, where acos would give NaN.
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

}  // namespace

void solveTwoBoneIK(const Skeleton& skeleton, SkeletonPose& pose, std::vector<glm::mat4>& globals,
                    const LimbBones& limb, glm::vec3 target, float weight, glm::vec3 bendHint) {
  if (!limb.valid() || weight <= 0.0f) return;
  const auto ri = static_cast<std::size_t>(limb.root), mi = static_cast<std::size_t>(limb.mid),
             ei = static_cast<std::size_t>(limb.end);
  const glm::vec3 a = origin(globals[ri]), b = origin(globals[mi]), c = origin(globals[ei]);
  // Weight shifts the goal, not the angles: 0.5 aims halfway between the limb's present end and
  // the target.
  const glm::vec3 t = glm::mix(c, target, std::clamp(weight, 0.0f, 1.0f));
  const float lab = glm::length(b - a), lcb = glm::length(c - b);
  if (lab < 1e-5f || lcb < 1e-5f || glm::length(c - a) < 1e-5f || glm::length(t - a) < 1e-5f)
    return;
  const float eps = 1e-3f;
  // Keeps the goal just within reach: bones of 0.42 and 0.40 stretch to 0.819 at most, so a
  // distant target leaves the limb pointing at it, nearly straight.
  const float lat = std::clamp(glm::length(t - a), eps, lab + lcb - eps);

  const float acAb0 = angleBetween(c - a, b - a);
  const float baBc0 = angleBetween(a - b, c - b);
  const float acAt0 = angleBetween(c - a, t - a);
  const float acAb1 =
      std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat), -1.0f, 1.0f));
  // Law of cosines: bones of 0.3 and 0.4 with the goal 0.5 away give acos(0), a right angle at the
  // middle joint.
  const float baBc1 =
      std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb), -1.0f, 1.0f));

  glm::vec3 axis0 = glm::cross(c - a, b - a);
  if (glm::length(axis0) < 1e-5f)
    axis0 = glm::cross(c - a, bendHint);  // a straight limb bends the hinted way
  if (glm::length(axis0) < 1e-6f) return;
  axis0 = glm::normalize(axis0);
  const glm::quat aGlobal = rotationOf(globals[ri]), bGlobal = rotationOf(globals[mi]);
  // The turn is multiplied on the right of the local rotation, so its axis has to be expressed in
  // the bone's own frame.
  const glm::quat r0 = glm::angleAxis(acAb1 - acAb0, glm::inverse(aGlobal) * axis0);
  const glm::quat r1 = glm::angleAxis(baBc1 - baBc0, glm::inverse(bGlobal) * axis0);
  glm::quat r2(1, 0, 0, 0);
  const glm::vec3 axis1 = glm::cross(c - a, t - a);
  if (glm::length(axis1) > 1e-6f)
    r2 = glm::angleAxis(acAt0, glm::inverse(aGlobal) * glm::normalize(axis1));
  // Bend first (which keeps the root-to-end direction), then swing that direction onto the target.
  pose.rotation[ri] = glm::normalize(pose.rotation[ri] * (r2 * r0));
  pose.rotation[mi] = glm::normalize(pose.rotation[mi] * r1);
  pose.globals(skeleton, globals);
}

void turnBoneTo(const Skeleton& skeleton, SkeletonPose& pose, std::vector<glm::mat4>& globals,
                int bone, glm::quat target, float weight) {
  if (bone < 0 || weight <= 0.0f) return;
  const auto i = static_cast<std::size_t>(bone);
  const glm::quat now = rotationOf(globals[i]);
  const glm::quat wanted = glm::slerp(now, glm::normalize(target), std::clamp(weight, 0.0f, 1.0f));
  const int p = skeleton.bone(i).parent;
  const glm::quat parent =
      p < 0 ? glm::quat(1, 0, 0, 0) : rotationOf(globals[static_cast<std::size_t>(p)]);
  // Model rotation is parent times local, so removing the parent's part leaves the local one.
  pose.rotation[i] = glm::normalize(glm::inverse(parent) * wanted);
  pose.globals(skeleton, globals);
}

}  // namespace kb
