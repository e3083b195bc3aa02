// The per-camera values of the scene shaders (the Frame uniform block of scene_shaders.cpp):
// view, shadow lookup, ambient light, haze, the suns and the point lights nearest the camera.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/render_types.h"
#include "platform/render/scene_shaders.h"
#include "platform/render/shadow_map.h"

namespace kb {

// std140, as the shaders declare it.
struct FrameBlock {
  glm::mat4 viewProjection;
  glm::mat4 shadowMatrix;
  glm::vec4 camera;
  glm::vec4 skyAmbient;
  glm::vec4 groundAmbient;
  glm::vec4 fog;
  glm::vec4 fogColour;
  glm::vec4 sunDirection[4];
  glm::vec4 sunColour[4];
  glm::ivec4 counts;
  glm::vec4 pointPosition[kShaderPointLights];
  glm::vec4 pointColour[kShaderPointLights];
  glm::vec4 shadow;
};

// The first directional light (of those used) that casts the shadow map; -1 for none.
int firstShadowSun(const Lighting& lighting);

// The block for one camera; `shadows` says whether it samples the shadow map.
FrameBlock frameBlockFor(const RenderCamera& camera, const glm::mat4& viewProjection,
                         bool shadows, const Lighting& lighting, const ShadowMap& shadow);

}  // namespace kb
