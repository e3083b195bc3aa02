/*
 * Copies a scene's ambient, ground and fog values into a frame's Lighting and registers the
 * component's fields by name. RenderSystem reads the sky, background and priority itself.
 */
#include "platform/render/render_settings.h"

#include "platform/core/type_builder.h"

namespace kb {

void RenderSettings::applyTo(Lighting& lighting) const {
  lighting.ambient = glm::vec3(ambientColor.vec());
  const glm::vec4 ground = groundColor.vec();
  if (ground.a > 0.0f) lighting.groundAmbient = glm::vec3(ground);
  lighting.fogDensity = fogDensity;
  lighting.fogStart = fogStart;
  // Multiplies in place, so it must run once per frame, after the lights are collected: intensity
  // 1.2 at sunIntensity 0.5 becomes 0.6.
  for (DirectionalLight& d : lighting.directional) d.intensity *= sunIntensity;
}

KB_COMPONENT(RenderSettings) {
  t.field("ambientColor", &RenderSettings::ambientColor)
      .field("skyColor", &RenderSettings::skyColor)
      .field("backgroundColor", &RenderSettings::backgroundColor)
      .field("groundColor", &RenderSettings::groundColor)
      .field("fogDensity", &RenderSettings::fogDensity)
      .field("fogStart", &RenderSettings::fogStart)
      .field("sunIntensity", &RenderSettings::sunIntensity)
      .field("priority", &RenderSettings::priority);
}

}  // namespace kb
