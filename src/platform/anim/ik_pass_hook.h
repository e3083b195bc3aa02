// Something that sets an animation controller's limb goals in its inverse-kinematics pass.
#pragma once

namespace kb {

class Animator;

class IKPassHook {
 public:
  virtual ~IKPassHook() = default;
  virtual void onAnimatorIK(Animator& animator) = 0;
};

}  // namespace kb
