// The settings panel's render-scale buttons: SetScale(0 automatic, 1 half, 2 three quarters,
// 3 full size) saves the choice under "RenderScale" and hands it to the RenderSystem, whose
// window loop applies it from the next frame. Automatic lets the frame rate choose the scale.
#pragma once

#include "platform/core/component.h"

namespace kb {

class ScaleChooser : public Component {
 public:
  static constexpr const char* kKey = "RenderScale";
  // The fixed scale of a choice; 0 for automatic (and anything out of range).
  static float fixedScaleOf(int choice);
  void SetScale(int choice);
};

}  // namespace kb
