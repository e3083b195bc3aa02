// A level button's highlight: glows in a slow pulse while the animator on its object is enabled
// (level selection enables it when the level is chosen) and is invisible otherwise.
#pragma once
#include "platform/core/component.h"

namespace kb {

class HighlightPulse : public Component {
 public:
  float speed = 2.0f;

  void update() override;
};

}  // namespace kb
