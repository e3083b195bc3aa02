/*
 * Keeps an engine's animated characters by name and the extra skinned meshes made for them. An
 * avatar passes through add(), which ties its clips and limbs to its skeleton, before find() can
 * return it; the built-in humanoid takes that path on its first lookup. Both find() and look()
 * return raw pointers to objects the library's maps own.
 */
#include "platform/anim/avatar.h"

#include "platform/anim/humanoid.h"
#include "platform/core/engine.h"

namespace kb {

// The first clip of that name wins; the pointer is into `clips`, so changing that vector can
// invalidate it.
const AnimationClip* Avatar::clip(const std::string& clipName) const {
  for (const AnimationClip& c : clips)
    if (c.name == clipName) return &c;
  return nullptr;
}

const char* avatarModelFile(const std::string& avatarName) {
  return avatarName == "Humanoid" ? "people/humanoid.glb" : nullptr;
}

// Rows follow AvatarIKGoal's numbering, since add() indexes them by goal: 2, LeftHand, gives the
// UpperArm.L row.
const std::array<std::array<const char*, 3>, kIKGoalCount>& limbBoneNames() {
  static const std::array<std::array<const char*, 3>, kIKGoalCount> names{{
      {"UpperLeg.L", "LowerLeg.L", "Foot.L"},
      {"UpperLeg.R", "LowerLeg.R", "Foot.R"},
      {"UpperArm.L", "LowerArm.L", "Hand.L"},
      {"UpperArm.R", "LowerArm.R", "Hand.R"},
  }};
  return names;
}

const std::vector<std::string>& humanoidSlots() {
  static const std::vector<std::string> slots{"Skin", "Shirt", "Trousers", "Shoes", "Hair"};
  return slots;
}

AvatarLibrary::AvatarLibrary(Engine& engine) : engine_(engine), log_(engine.log()) {}

void AvatarLibrary::add(std::shared_ptr<Avatar> avatar) {
  static const char* goalNames[kIKGoalCount] = {"left foot", "right foot", "left hand",
                                                "right hand"};
  for (AnimationClip& c : avatar->clips)
    for (const std::string& bone : c.bind(avatar->skeleton))
      log_.error("Avatar \"" + avatar->name + "\": clip \"" + c.name + "\" names bone \"" + bone +
                 "\", which its skeleton lacks; that track is skipped");
  std::string missing;
  for (int g = 0; g < kIKGoalCount; ++g) {
    const auto& names = limbBoneNames()[static_cast<std::size_t>(g)];
    LimbBones& limb = avatar->limbs[static_cast<std::size_t>(g)];
    limb = {avatar->skeleton.find(names[0]), avatar->skeleton.find(names[1]),
            avatar->skeleton.find(names[2])};
    if (!limb.valid()) {
      missing += std::string(missing.empty() ? "" : ", ") + goalNames[g] + " (" + names[0] + ", " +
                 names[1] + ", " + names[2] + ")";
      // One missing bone gives up the whole limb, so no partly resolved set of bones remains.
      limb = {};
    }
  }
  if (!missing.empty())
    log_.error("Avatar \"" + avatar->name + "\" lacks the bones of its " + missing +
               "; inverse kinematics leaves those limbs alone");
  avatars_[avatar->name] = std::move(avatar);
}

const Avatar* AvatarLibrary::find(const std::string& avatarName) {
  auto it = avatars_.find(avatarName);
  if (it != avatars_.end()) return it->second.get();
  if (avatarName == "Humanoid") {
    auto humanoid = std::make_shared<Avatar>(makeHumanoid());
    // Dressing comes before add(), so that clips the wardrobe brings are bound too.
    if (AvatarWardrobe* wardrobe = engine_.findService<AvatarWardrobe>())
      wardrobe->dressHumanoid(*humanoid, log_);
    add(std::move(humanoid));
    return avatars_.at(avatarName).get();
  }
  return nullptr;
}

const SkinnedMeshData* AvatarLibrary::look(const Avatar& avatar, const std::string& file) {
  const std::string key = avatar.name + "|" + file;
  auto it = looks_.find(key);
  if (it != looks_.end()) return it->second.get();
  // The entry exists before the wardrobe is asked, so a null result is remembered as well: later
  // calls return it without another load or error line.
  std::unique_ptr<SkinnedMeshData>& look = looks_[key];
  if (AvatarWardrobe* wardrobe = engine_.findService<AvatarWardrobe>())
    look = wardrobe->look(avatar, file, log_);
  return look.get();
}

}  // namespace kb
