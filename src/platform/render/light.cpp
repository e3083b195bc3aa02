/*
 * Registers the names under which the Light component's fields and its two light types are known.
 */
#include "platform/render/light.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_ENUM(LightType, {{"Directional", 0}, {"Point", 1}});

KB_COMPONENT(Light) {
  t.field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("halo", &Light::halo);
}

}  // namespace kb
