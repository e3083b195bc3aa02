// A scene's lighting environment: the ambient light and the sky that cameras clearing to the
// skybox show. One per scene; without one the RenderSystem uses these defaults.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/render_types.h"

namespace kb {

class RenderSettings : public Component {
 public:
  Color ambientColor = Color::rgb(0.42f, 0.45f, 0.52f);
  Color skyColor = Color::hex(0x8EC5E8);
  // Framebuffer areas no camera covers.
  Color backgroundColor = Color::rgb(0.0f, 0.0f, 0.0f);
  // Light bounced off the ground onto faces looking down; alpha 0: the same as ambientColor.
  Color groundColor = Color::rgb(0.0f, 0.0f, 0.0f, 0.0f);
  // Distance haze towards the sky colour (see Lighting); 0 turns it off.
  float fogDensity = 0.0f;
  float fogStart = 0.0f;
  // Scales every directional light: below 1 for dusk or night (moonlight), 1 by day.
  float sunIntensity = 1.0f;
  // With several settings enabled (a night level over the town's day), the highest wins.
  int priority = 0;

  void applyTo(Lighting& lighting) const;
};

}  // namespace kb
