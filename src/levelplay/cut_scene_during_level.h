// An in-level cut scene mission: takes the controls away, plays for a while, fades and hands
// over to the next mission by itself.
#pragma once
#include "platform/core/component.h"

namespace kb {

class CutSceneDuringLevel : public Component {
 public:
  void onStart() override;
  Routine Swithing();
};

}  // namespace kb
