/*
 * Finds the player's Animator at creation, listens to its IK passes from onEnable, and stops
 * listening in onDestroy. In each pass it sets the weights of all four limb goals first, then the
 * targets from IKPoints if ikActive is on.
 */
#include "player/ik_control.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"

using namespace kb;

void IKControl::onCreate() {
  animator = player ? player->getComponent<Animator>() : nullptr;
  animatorRef_ = Ref<Component>(animator);
}

Animator* IKControl::liveAnimator() {
  // The raw pointer cannot tell that its animator is gone, but the Ref can, so it is checked
  // before each use.
  if (!animatorRef_) animator = nullptr;
  return animator;
}

void IKControl::onEnable() {
  if (Animator* a = liveAnimator()) a->addIKListener(*this);
}

void IKControl::onDestroy() {
  if (Animator* a = liveAnimator()) a->removeIKListener(*this);
}

void IKControl::onAnimatorIK(Animator& pass) {
  // Ignores passes from any animator other than the one found at creation.
  if (liveAnimator() != &pass) return;
  Animator* onPlayer = player ? player->getComponent<Animator>() : nullptr;
  if (!onPlayer || !onPlayer->isActiveAndEnabled()) return;
  constexpr AvatarIKGoal all[] = {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand,
                                  AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot};
  // Zero weights are written before the early return below, so switching ikActive off lets the
  // limbs go.
  const float weight = ikActive ? 1.0f : 0.0f;
  for (AvatarIKGoal g : all) {
    animator->SetIKPositionWeight(g, weight);
    animator->SetIKRotationWeight(g, weight);
  }
  if (!ikActive) return;
  const std::pair<AvatarIKGoal, const Ref<GameObject>*> targets[] = {
      {AvatarIKGoal::LeftHand, &IKPoints.leftHand},
      {AvatarIKGoal::RightHand, &IKPoints.rightHand},
      {AvatarIKGoal::RightFoot, &IKPoints.rightFoot},
      {AvatarIKGoal::LeftFoot, &IKPoints.leftFoot},
  };
  for (const auto& [goal, point] : targets) {
    // An empty point is skipped: its goal gets no new position or rotation in this pass.
    if (GameObject* p = point->get()) {
      animator->SetIKPosition(goal, p->transform().position());
      animator->SetIKRotation(goal, p->transform().rotation());
    }
  }
}

KB_RECORD(IKPointsClass) {
  t.field("rightHand", &IKPointsClass::rightHand)
      .field("leftHand", &IKPointsClass::leftHand)
      .field("rightFoot", &IKPointsClass::rightFoot)
      .field("leftFoot", &IKPointsClass::leftFoot);
}

KB_COMPONENT(IKControl) {
  t.field("ikActive", &IKControl::ikActive)
      .field("IKPoints", &IKControl::IKPoints)
      .field("player", &IKControl::player);
}
