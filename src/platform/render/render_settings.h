// A scene's lighting environment: the ambient light and the sky that cameras clearing to the
// skybox show. One per scene; without one the RenderSystem uses these defaults.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace kb {

class RenderSettings : public Component {
 public:
  Color ambientColor = Color::rgb(0.42f, 0.45f, 0.52f);
  Color skyColor = Color::hex(0x8EC5E8);
  // Framebuffer areas no camera covers.
  Color backgroundColor = Color::rgb(0.0f, 0.0f, 0.0f);
};

}  // namespace kb
