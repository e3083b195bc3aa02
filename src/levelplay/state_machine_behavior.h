// Clears the fade request once the fade state has played, so the next event can fade again.
#pragma once
#include "platform/anim/state_hook.h"

namespace kb {

class stateMachineBehavior : public StateHook {
 public:
  void onStateExit(Animator& animator, const std::string& state) override;
};

}  // namespace kb
