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

// The model file (under assets/models/) whose look and clips dress the avatar of this name,
// "people/humanoid.glb" for the built-in "Humanoid"; null for any other name.
const char* avatarModelFile(const std::string& avatarName);

// The bone names each goal's limb is made of: upper, lower, end.
const std::array<std::array<const char*, 3>, kIKGoalCount>& limbBoneNames();

// Dresses the built-in humanoid in a look of its own (the models' one loads a file; see
// platform/model/model_wardrobe.h). An engine without one keeps the boxes humanoid.cpp builds.
class AvatarWardrobe {
 public:
  virtual ~AvatarWardrobe() = default;
  // Puts the look (and the clips, where the file has them) on the humanoid.
  virtual void dressHumanoid(Avatar& humanoid, Log& log) = 0;
  // Another look for an avatar: the skinned mesh of a model file (e.g. "people/stocky.glb")
  // fitted to its skeleton; null after one error line when it is missing, broken or does not fit.
  virtual std::unique_ptr<SkinnedMeshData> look(const Avatar& avatar, const std::string& file,
                                                Log& log) = 0;
};

// The avatars an engine knows by name; "Humanoid" is built in and made on first use, dressed by
// the engine's AvatarWardrobe when it has one (else in the boxes humanoid.cpp builds).
class AvatarLibrary {
 public:
  explicit AvatarLibrary(class Engine& engine);
  // Binds the clips and limbs to the skeleton, reporting (once) each missing bone.
  void add(std::shared_ptr<Avatar> avatar);
  const Avatar* find(const std::string& avatarName);
  // Another look for an avatar from the engine's wardrobe (AvatarWardrobe::look), made once per
  // avatar and file. Null when there is none; the caller then shows the avatar's own mesh.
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
