// A struck pedestrian stops walking and falls over once its animator's "IsDie" is set.
#pragma once
#include "platform/core/component.h"

namespace kb {

class FallOnDie : public Component {
 public:
  float fallSeconds = 0.5f;

  void update() override;

 private:
  float fallen_ = 0.0f;
  bool down_ = false;
};

}  // namespace kb
