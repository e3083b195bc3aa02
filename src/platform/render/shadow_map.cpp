#include "platform/render/shadow_map.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

namespace kb {

ShadowMap::~ShadowMap() {
  resize(0);
}

void ShadowMap::resize(int size) {
  if (size == size_) return;
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  size_ = size;
  if (size <= 0) return;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Edge clamping (WebGL2 has no border colour): the lighting code fades the shadow out
  // towards the map's edge and treats what lies beyond it as lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::fit(const RenderCamera& camera, glm::vec3 lightDirection, float distance) {
  if (size_ <= 0) return;
  glm::vec3 dir =
      glm::length(lightDirection) > 0 ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
  const glm::vec3 forward = camera.rotation * glm::vec3(0, 0, 1);
  // The ground the camera looks at, a little ahead of it; radius covers the view's width.
  glm::vec3 flat(forward.x, 0.0f, forward.z);
  if (glm::length(flat) > 1e-3f) flat = glm::normalize(flat);
  // A distance of 100 gives a radius of 60 centred 45 ahead, so under a vertical light the box
  // runs from 15 behind the camera to 105 ahead.
  const float radius = distance * 0.6f;
  const glm::vec3 centre = camera.position + flat * (distance * 0.45f);
  // lookAt breaks down when up is parallel to the view direction, so a near vertical light uses z.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
  glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
  // Whole texels only: the map's grid stays fixed in the world as the box moves.
  const float texel = 2.0f * radius / static_cast<float>(size_);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float reach = 120.0f;  // casters this far towards the sun still count
  // The view looks along negative z, so the centre lies at -c.z: for c.z of -10 the planes are
  // -110 and 70.
  const glm::mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                          -c.z - reach, -c.z + 60.0f);
  lightViewProjection_ = projection * view;
  // Maps clip coordinates from -1..1 to the 0..1 range used for texture lookup and depth
  // comparison.
  const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  sampleMatrix_ = bias * lightViewProjection_;
  texelWorld_ = texel;
}

}  // namespace kb
