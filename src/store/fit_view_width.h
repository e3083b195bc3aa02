// Widens a camera's vertical field of view on tall screens so that at least `minHorizontalFov`
// degrees stay in view across: a showroom car fits a phone held upright as well as a wide screen.
#pragma once
#include "platform/core/component.h"

namespace kb {

class FitViewWidth : public Component {
 public:
  float verticalFov = 30.0f;       // on wide screens
  float minHorizontalFov = 26.0f;  // never less across

  void lateUpdate() override;
};

}  // namespace kb
