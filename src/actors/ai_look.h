// Keeps a character turned towards the nearest object carrying one of its target tags, choosing
// the target afresh every three seconds of game time.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class AILook : public kb::Component {
 public:
  std::vector<std::string> TargetTag{"Enemy"};
  kb::Ref<kb::GameObject> target;
  float timeAIattack = 0.0f;

  void update() override;

 private:
  void choose();
};
