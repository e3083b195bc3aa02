// A component told when an animation state it is attached to is entered and left.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class Animator;

class StateHook : public Component {
 public:
  virtual void onStateEnter(Animator&, const std::string& /*state*/) {}
  virtual void onStateExit(Animator&, const std::string& /*state*/) {}
};

}  // namespace kb
