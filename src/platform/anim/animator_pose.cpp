// The skeletal half of the animation controller: clips, blending and the limb goals.
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/ik_pass_hook.h"
#include "platform/core/engine.h"

namespace kb {

void Animator::onEnable() {
  // An object can be enabled more than once; the flag keeps a later enable from turning back on a
  // parameter that has since been set to false.
  if (!parametersSet_) {
    parametersSet_ = true;
    for (const std::string& p : trueParameters) SetBool(p, true);
  }
  if (!bound_ && !avatar.empty()) bindAvatar();
}

void Animator::bindAvatar() {
  // Set before the lookup, so an unknown name is reported once and not looked up again in every
  // lateUpdate.
  bound_ = true;
  avatar_ = engine().service<AvatarLibrary>().find(avatar);
  if (!avatar_) {
    log().error(gameObject().path() + ": Animator names an unknown avatar \"" + avatar + "\"");
    return;
  }
  const Skeleton& s = avatar_->skeleton;
  rest_.setRest(s);
  pose_ = rest_;
  blendPose_ = rest_;
  globals_.assign(s.size(), glm::mat4(1.0f));
  skin_.assign(s.size(), glm::mat4(1.0f));
  // Fills in the rest pose's matrices now, so boneWorldMatrix has usable bone placements before
  // the first lateUpdate.
  pose_.globals(s, globals_);
  ikListeners_.reserve(4);
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  goals_[static_cast<std::size_t>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[static_cast<std::size_t>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKPosition(AvatarIKGoal goal, glm::vec3 worldPosition) {
  IKGoalState& g = goals_[static_cast<std::size_t>(goal)];
  g.position = worldPosition;
  // ikPass clears this flag before it calls the listeners, so a target set outside onAnimatorIK is
  // dropped, while weights carry over from pass to pass.
  g.positionSet = true;
}
void Animator::SetIKRotation(AvatarIKGoal goal, glm::quat worldRotation) {
  IKGoalState& g = goals_[static_cast<std::size_t>(goal)];
  g.rotation = worldRotation;
  g.rotationSet = true;
}

void Animator::addIKListener(Component& listener) {
  for (auto& l : ikListeners_)
    if (l.get() == &listener) return;
  ikListeners_.emplace_back(&listener);
}

void Animator::removeIKListener(Component& listener) {
  // Also drops entries whose component is gone, which would otherwise stay in the list.
  std::erase_if(ikListeners_, [&](const Ref<Component>& l) { return !l || l.get() == &listener; });
}

glm::mat4 Animator::boneWorldMatrix(int bone) const {
  const glm::mat4 world = transform().worldMatrix();
  if (bone < 0 || static_cast<std::size_t>(bone) >= globals_.size()) return world;
  return world * globals_[static_cast<std::size_t>(bone)];
}

const AnimationClip* Animator::wantedClip() const {
  const AnimatorState* s = nullptr;
  if (!current_.empty()) {
    s = find(current_);
  } else {
    // Between two states (the next is entered on the next frame): show the one coming.
    for (const AnimatorState& candidate : states)
      if (!candidate.parameter.empty() && GetBool(candidate.parameter)) {
        s = &candidate;
        break;
      }
  }
  // A clip name the avatar lacks falls through to the default clip. If that is missing too the
  // result is null, and lateUpdate shows the rest pose.
  if (s && !s->clip.empty())
    if (const AnimationClip* c = avatar_->clip(s->clip)) return c;
  return avatar_->clip(defaultClip);
}

void Animator::lateUpdate() {
  if (!bound_ && !avatar.empty()) bindAvatar();  // named after the controller was made
  if (!avatar_) return;
  const float dt = time().deltaTime * clipSpeed;
  const AnimationClip* want = wantedClip();
  if (want != clip_) {
    previousClip_ = clip_;
    previousTime_ = clipTime_;
    clip_ = want;
    clipTime_ = 0.0f;
    // With no earlier clip or no blend time there is nothing to fade, so the blend starts out
    // finished and the division by blendTime below is skipped.
    blend_ = previousClip_ && blendTime > 0.0f ? 0.0f : 1.0f;
  } else {
    clipTime_ += dt;
  }
  // The outgoing clip keeps advancing while it fades, so it does not freeze in mid-movement.
  previousTime_ += dt;
  // The fade ignores clipSpeed: with a blendTime of 0.2, frames of 0.05 seconds add 0.25 each and
  // finish it in four.
  if (blend_ < 1.0f) blend_ = std::min(1.0f, blend_ + time().deltaTime / blendTime);

  const Skeleton& s = avatar_->skeleton;
  // sample leaves bones without a track as they are, so each frame has to start from rest or the
  // previous frame's values would remain in them.
  pose_ = rest_;
  if (clip_) clip_->sample(clip_->wrap(clipTime_), pose_);
  if (blend_ < 1.0f && previousClip_) {
    blendPose_ = rest_;
    previousClip_->sample(previousClip_->wrap(previousTime_), blendPose_);
    SkeletonPose::blend(blendPose_, pose_, blend_, pose_);
  }
  pose_.globals(s, globals_);
  // The pass hands globals_ to the limb solvers, so the matrices must be computed before it. The
  // skin matrices come after it, to be built from what the pass leaves.
  ikPass();
  const auto& inverseBind = s.inverseBind();
  for (std::size_t i = 0; i < s.size(); ++i) skin_[i] = globals_[i] * inverseBind[i];
}

void Animator::ikPass() {
  for (IKGoalState& g : goals_) g.positionSet = g.rotationSet = false;
  // Indexing against the current size lets a hook add a listener during the loop, which could
  // invalidate an iterator.
  for (std::size_t i = 0; i < ikListeners_.size(); ++i) {
    Component* c = ikListeners_[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* hook = dynamic_cast<IKPassHook*>(c)) hook->onAnimatorIK(*this);
  }
  // Listeners give their goals in world space, and these inverses bring them into the model space
  // of globals_.
  const glm::mat4 toModel = glm::inverse(transform().worldMatrix());
  const glm::quat toModelRotation = glm::inverse(transform().rotation());
  const Skeleton& s = avatar_->skeleton;
  for (int i = 0; i < kIKGoalCount; ++i) {
    const IKGoalState& g = goals_[static_cast<std::size_t>(i)];
    const LimbBones& limb = avatar_->limbs[static_cast<std::size_t>(i)];
    if (!limb.valid()) continue;
    if (g.positionSet && g.positionWeight > 0.0f)
      solveTwoBoneIK(s, pose_, globals_, limb, glm::vec3(toModel * glm::vec4(g.position, 1.0f)),
                     g.positionWeight, avatar_->bendHints[static_cast<std::size_t>(i)]);
    // Rotation follows position, so the end bone is turned on the limb as already solved.
    if (g.rotationSet && g.rotationWeight > 0.0f)
      turnBoneTo(s, pose_, globals_, limb.end, toModelRotation * g.rotation, g.rotationWeight);
  }
}

}  // namespace kb
