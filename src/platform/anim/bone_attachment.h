// Keeps its object on a bone of an animated character (a hat on "HeadTop", an item in a hand):
// each frame, after the pose, the object takes the bone's world position and rotation.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class Animator;

class BoneAttachment : public Component {
 public:
  std::string bone = "HeadTop";

  void onStart() override;
  void lateUpdate() override;

 private:
  Animator* animator_ = nullptr;
  Ref<Component> animatorRef_;  // the animator is on another object
  int index_ = -1;
};

}  // namespace kb
