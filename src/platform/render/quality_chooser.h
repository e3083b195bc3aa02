// The settings panel's drawing-quality buttons: SetQuality(0 low, 1 medium, 2 high) saves the
// choice under "RenderQuality" and applies it to the renderer at once (anti-aliasing, which
// belongs to the window, follows at the next start).
#pragma once

#include "platform/core/component.h"

namespace kb {

class QualityChooser : public Component {
 public:
  static constexpr const char* kKey = "RenderQuality";
  void SetQuality(int level);
};

}  // namespace kb
