// A character's bones: names, parents (listed before their children) and rest placements in
// the parent's space, with the rest pose's inverse bind matrices for skinning.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace kb {

struct Bone {
  std::string name;
  int parent = -1;
  glm::vec3 restPosition{0.0f};
  glm::quat restRotation{1, 0, 0, 0};
};

class Skeleton {
 public:
  // Adds a bone under `parent` (-1 for a root); returns its index.
  int add(const std::string& name, int parent, glm::vec3 restPosition);
  int add(const std::string& name, int parent, glm::vec3 restPosition, glm::quat restRotation);
  int find(const std::string& name) const;
  std::size_t size() const { return bones_.size(); }
  const Bone& bone(std::size_t i) const { return bones_[i]; }
  const std::vector<Bone>& bones() const { return bones_; }
  // Model-space rest matrix of each bone, inverted.
  const std::vector<glm::mat4>& inverseBind() const { return inverseBind_; }

 private:
  std::vector<Bone> bones_;
  std::vector<glm::mat4> inverseBind_;
  std::vector<glm::mat4> restGlobal_;
};

// Local placements of every bone of a skeleton at one moment.
struct SkeletonPose {
  std::vector<glm::vec3> position;
  std::vector<glm::quat> rotation;

  void setRest(const Skeleton& s);
  // out := a blended towards b by t (0 = a, 1 = b); all three the same size.
  static void blend(const SkeletonPose& a, const SkeletonPose& b, float t, SkeletonPose& out);
  // Model-space matrix of every bone; `out` must have the skeleton's size.
  void globals(const Skeleton& s, std::vector<glm::mat4>& out) const;
};

}  // namespace kb
