// Drives a canvas group's alpha from an animator state: it rises to 1 and falls back to 0 over
// the state's duration (a fade to black and back), and is 0 while the state does not play.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class AnimatorAlpha : public Component {
 public:
  std::string state = "Fade";
  float peak = 1.0f;

  void update() override;
};

}  // namespace kb
