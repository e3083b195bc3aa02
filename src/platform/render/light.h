// Lights on scene objects: a directional light shines along its object's +Z; a point light
// lights what lies within its range of the object's position.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace kb {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type =
      LightType::Directional;  // "lightType" in scene files ("type" names the component)
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;  // point lights only
  // Point lights: the radius in metres of a glow drawn round the light, so a lamp reads as
  // lit from afar (its light reaches only the nearest surfaces); 0 draws none.
  float halo = 0.0f;
};

}  // namespace kb
