// Everything a kind of animated character shares: its skeleton, clips and skinned mesh, and
// which bones make up the four limbs that inverse kinematics can steer.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/skeleton.h"
#include "platform/anim/skinned_mesh_data.h"
#include "platform/anim/two_bone_ik.h"

namespace kb {

class Log;

// Limb goals, numbered as the animation controller numbers them.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
constexpr int kIKGoalCount = 4;

struct Avatar {
  std::string name;
  Skeleton skeleton;
  std::vector<AnimationClip> clips;
  SkinnedMeshData mesh;
  int partCount = 1;
  std::array<LimbBones, kIKGoalCount> limbs;
  std::array<glm::vec3, kIKGoalCount> bendHints{};

  const AnimationClip* clip(const std::string& clipName) const;
};

// The bone names each goal's limb is made of: upper, lower, end.
const std::array<std::array<const char*, 3>, kIKGoalCount>& limbBoneNames();

// The avatars an engine knows by name; "Humanoid" is built in and made on first use, dressed in
// assets/models/people/humanoid.glb and playing its clips where that loads (else in the boxes
// and clips humanoid.cpp builds).
class AvatarLibrary {
 public:
  explicit AvatarLibrary(class Engine& engine);
  // Binds the clips and limbs to the skeleton, reporting (once) each missing bone.
  void add(std::shared_ptr<Avatar> avatar);
  const Avatar* find(const std::string& avatarName);
  // Another look for an avatar: the skinned mesh of a model of assets/models (e.g.
  // "people/stocky.glb") fitted to its skeleton, made once. Null, after one error line, when
  // the file is missing or broken or does not fit; the caller then shows the avatar's own mesh.
  const SkinnedMeshData* look(const Avatar& avatar, const std::string& file);

 private:
  Engine& engine_;
  Log& log_;
  std::unordered_map<std::string, std::shared_ptr<Avatar>> avatars_;
  std::unordered_map<std::string, std::unique_ptr<SkinnedMeshData>> looks_;
};

// The humanoid's colour slots, in the order of its parts (HumanoidPart).
const std::vector<std::string>& humanoidSlots();

}  // namespace kb
