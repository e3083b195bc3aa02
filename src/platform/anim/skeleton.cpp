/*
 * Stores a bone tree and turns local bone placements into model-space matrices. Parents precede
 * their children in the list, so one forward pass can build each matrix from a finished parent. A
 * pose has to be sized, for instance by setRest, before blend or globals uses it.
 */
#include "platform/anim/skeleton.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace kb {

int Skeleton::add(const std::string& name, int parent, glm::vec3 restPosition) {
  return add(name, parent, restPosition, glm::quat(1, 0, 0, 0));
}

int Skeleton::add(const std::string& name, int parent, glm::vec3 restPosition,
                  glm::quat restRotation) {
  // Also refuses a bone as its own parent. The cast keeps -1 negative; compared as unsigned it
  // would look huge and roots would be refused. Throwing before the pushes keeps the three arrays
  // in step.
  if (parent >= static_cast<int>(bones_.size()))
    throw std::invalid_argument("a bone's parent must come first");
  bones_.push_back({name, parent, restPosition, restRotation});
  const glm::mat4 local =
      glm::translate(glm::mat4(1.0f), restPosition) * glm::mat4_cast(restRotation);
  restGlobal_.push_back(parent < 0 ? local : restGlobal_[static_cast<std::size_t>(parent)] * local);
  inverseBind_.push_back(glm::inverse(restGlobal_.back()));
  return static_cast<int>(bones_.size()) - 1;
}

int Skeleton::find(const std::string& name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  // No match gives -1; with duplicate names the earliest bone wins.
  return -1;
}

void SkeletonPose::setRest(const Skeleton& s) {
  position.resize(s.size());
  rotation.resize(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    position[i] = s.bone(i).restPosition;
    rotation[i] = s.bone(i).restRotation;
  }
}

void SkeletonPose::blend(const SkeletonPose& a, const SkeletonPose& b, float t, SkeletonPose& out) {
  // Sizes are not adjusted here: bones beyond the shortest of the three poses are left as they
  // were in out.
  const std::size_t n = std::min({a.position.size(), b.position.size(), out.position.size()});
  for (std::size_t i = 0; i < n; ++i) {
    out.position[i] = glm::mix(a.position[i], b.position[i], t);
    out.rotation[i] = glm::slerp(a.rotation[i], b.rotation[i], t);
  }
}

void SkeletonPose::globals(const Skeleton& s, std::vector<glm::mat4>& out) const {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const glm::mat4 local =
        glm::translate(glm::mat4(1.0f), position[i]) * glm::mat4_cast(rotation[i]);
    const int p = s.bone(i).parent;
    out[i] = p < 0 ? local : out[static_cast<std::size_t>(p)] * local;
  }
}

}  // namespace kb
