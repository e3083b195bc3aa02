// Pins a humanoid's hands and feet to points of the scene through its animation controller's
// limb goals (a driver's hands on the wheel, feet planted on a step), or lets them go.
#pragma once
#include "platform/anim/ik_pass_hook.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/record.h"

namespace kb {
class Animator;
}

struct IKPointsClass : kb::Record {
  kb::Ref<kb::GameObject> rightHand;
  kb::Ref<kb::GameObject> leftHand;
  kb::Ref<kb::GameObject> rightFoot;
  kb::Ref<kb::GameObject> leftFoot;
};

class IKControl : public kb::Component, public kb::IKPassHook {
 public:
  using IKPointsClass = ::IKPointsClass;

  kb::Animator* animator = nullptr;
  bool ikActive = false;
  IKPointsClass IKPoints;
  kb::Ref<kb::GameObject> player;

  void onCreate() override;
  void onEnable() override;
  void onDestroy() override;
  void onAnimatorIK(kb::Animator& pass) override;

 private:
  // The animator, or nullptr once it is gone (it lives on another object).
  kb::Animator* liveAnimator();
  kb::Ref<kb::Component> animatorRef_;
};
