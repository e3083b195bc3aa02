// The sun's shadow map: a depth texture rendered from the light over the part of the town the
// main camera looks at. The box it covers moves in whole texels, so shadow edges stay still
// while the camera moves.
#pragma once

#include "platform/render/gl_api.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/render_types.h"

namespace kb {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes the depth texture `size` texels square (0 frees it).
  void resize(int size);
  int size() const { return size_; }
  GLuint texture() const { return texture_; }
  GLuint framebuffer() const { return framebuffer_; }

  // Places the light's view to cover `distance` metres of what the camera sees.
  void fit(const RenderCamera& camera, glm::vec3 lightDirection, float distance);
  // World to light clip space, for rendering the map.
  const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
  // World to shadow-map texture space (0..1), for sampling it.
  const glm::mat4& sampleMatrix() const { return sampleMatrix_; }
  float texelWorldSize() const { return texelWorld_; }

 private:
  int size_ = 0;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  glm::mat4 lightViewProjection_{1.0f};
  glm::mat4 sampleMatrix_{1.0f};
  float texelWorld_ = 0.0f;
};

}  // namespace kb
