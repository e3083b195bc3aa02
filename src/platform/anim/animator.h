// An animation controller reduced to what the game drives: named bool parameters and states.
//
// A state is entered when its bool parameter is true and no state plays; it is left when it has
// played for its duration (scaled time; 0 = until the parameter turns false) or when its
// parameter turns false. Hooks attached to a state hear both moments.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/anim/state_hook.h"
#include "platform/core/record.h"

namespace kb {

struct AnimatorState : Record {
  std::string name;
  std::string parameter;  // the bool parameter that enters the state
  float duration = 0.0f;
  std::vector<Ref<StateHook>> hooks;
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;

  void SetBool(const std::string& parameter, bool value);
  bool GetBool(const std::string& parameter) const;

  // The state playing now; empty when none.
  const std::string& currentState() const { return current_; }
  float stateTime() const { return stateTime_; }

  void update() override;

 private:
  const AnimatorState* find(const std::string& name) const;
  void enter(const AnimatorState& s);
  void leave();
  void evaluate();

  std::map<std::string, bool> bools_;
  std::string current_;
  float stateTime_ = 0.0f;
};

}  // namespace kb
