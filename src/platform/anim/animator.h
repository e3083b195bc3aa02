// An animation controller: named bool parameters and states, and for a character with an
// avatar, the skeletal pose: the clip of the state playing (or the default clip), blended over
// from the one before, then the inverse-kinematics pass that steers the four limbs.
//
// A state is entered when its bool parameter is true and no state plays; it is left when it has
// played for its duration (scaled time; 0 = until the parameter turns false) or when its
// parameter turns false. Hooks attached to a state hear both moments.
//
// Limb goals: listeners set weights and targets during the pass (onAnimatorIK); a goal whose
// target was not set in this pass leaves its limb as animated.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/avatar.h"
#include "platform/anim/state_hook.h"
#include "platform/core/record.h"

namespace kb {

struct AnimatorState : Record {
  std::string name;
  std::string parameter;  // the bool parameter that enters the state
  float duration = 0.0f;
  std::vector<Ref<StateHook>> hooks;
  std::string clip;  // the avatar's clip shown while the state plays; empty: the default clip
};

struct IKGoalState {
  float positionWeight = 0.0f;
  float rotationWeight = 0.0f;
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  bool positionSet = false;  // in the current pass
  bool rotationSet = false;
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::string avatar;  // empty: no skeleton, states only
  std::string defaultClip = "Idle";
  float blendTime = 0.2f;  // seconds a change of clip takes
  float clipSpeed = 1.0f;
  std::vector<std::string> trueParameters;  // bool parameters that start out true

  void SetBool(const std::string& parameter, bool value);
  bool GetBool(const std::string& parameter) const;

  // The state playing now; empty when none.
  const std::string& currentState() const { return current_; }
  float stateTime() const { return stateTime_; }

  // ---- limb goals ----
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetIKPosition(AvatarIKGoal goal, glm::vec3 worldPosition);
  void SetIKRotation(AvatarIKGoal goal, glm::quat worldRotation);
  const IKGoalState& ikGoal(AvatarIKGoal goal) const {
    return goals_[static_cast<std::size_t>(goal)];
  }
  // Listeners are components that implement IKPassHook; they are held weakly.
  void addIKListener(Component& listener);
  void removeIKListener(Component& listener);

  // ---- the skeletal pose ----
  const Avatar* avatarData() const { return avatar_; }
  const AnimationClip* playingClip() const { return clip_; }
  // Per bone: model-space pose times inverse bind, for skinning.
  const std::vector<glm::mat4>& skinMatrices() const { return skin_; }
  const std::vector<glm::mat4>& boneModelMatrices() const { return globals_; }
  // World placement of a bone; the object's placement when the bone is unknown.
  glm::mat4 boneWorldMatrix(int bone) const;

  void onEnable() override;
  void update() override;
  void lateUpdate() override;

 private:
  const AnimatorState* find(const std::string& name) const;
  void enter(const AnimatorState& s);
  void leave();
  void evaluate();
  void bindAvatar();
  const AnimationClip* wantedClip() const;
  void ikPass();

  std::map<std::string, bool> bools_;
  std::string current_;
  float stateTime_ = 0.0f;

  const Avatar* avatar_ = nullptr;
  bool bound_ = false;
  bool parametersSet_ = false;
  const AnimationClip* clip_ = nullptr;
  const AnimationClip* previousClip_ = nullptr;
  float clipTime_ = 0.0f, previousTime_ = 0.0f, blend_ = 1.0f;
  SkeletonPose rest_, pose_, blendPose_;
  std::vector<glm::mat4> globals_, skin_;
  std::array<IKGoalState, kIKGoalCount> goals_{};
  std::vector<Ref<Component>> ikListeners_;
};

}  // namespace kb
