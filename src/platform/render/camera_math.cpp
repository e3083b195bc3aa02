/*
 * Builds view and projection matrices and uses them to carry points between world space and
 * overlay pixels. The conversions start from viewportPixels, whose rounded size also gives the
 * aspect, so both directions agree on the same rectangle. Viewports count y from the bottom and
 * overlay pixels from the top, so each conversion flips y against the framebuffer height.
 */
#include "platform/render/camera_math.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace kb {

glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation) {
  // The inverse of the camera's placement; camera axes and view axes coincide.
  return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) *
         glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 projectionMatrix(const RenderCamera& camera, float aspect) {
  aspect = std::max(aspect, 1e-6f);
  if (camera.projection == Projection::Orthographic) {
    // The size is half the height: 5 at aspect 2 gives half extents of 10 by 5.
    float h = camera.orthographicSize;
    float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, camera.nearPlane, camera.farPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(camera.fovYDegrees), aspect, camera.nearPlane,
                               camera.farPlane);
}

glm::ivec4 viewportPixels(const RenderCamera& camera, glm::ivec2 framebufferSize) {
  // The part of the rectangle that lies on the framebuffer.
  const glm::vec4& v = camera.viewport;
  float x0 = std::clamp(v.x, 0.0f, 1.0f) * framebufferSize.x;
  float y0 = std::clamp(v.y, 0.0f, 1.0f) * framebufferSize.y;
  float x1 = std::clamp(v.x + v.z, 0.0f, 1.0f) * framebufferSize.x;
  float y1 = std::clamp(v.y + v.w, 0.0f, 1.0f) * framebufferSize.y;
  // Edges are rounded and then subtracted, instead of rounding the width, so viewports that share
  // an edge leave no gap: halves of 1001 pixels meet at 500.5, which rounds to 501, giving widths
  // 501 and 500.
  int ix = static_cast<int>(std::lround(x0)), iy = static_cast<int>(std::lround(y0));
  return {ix, iy, std::max(0, static_cast<int>(std::lround(x1)) - ix),
          std::max(0, static_cast<int>(std::lround(y1)) - iy)};
}

namespace {

float aspectOf(const glm::ivec4& viewport) {
  return viewport.w > 0 ? static_cast<float>(viewport.z) / static_cast<float>(viewport.w) : 1.0f;
}

}  // namespace

glm::mat4 viewProjection(const RenderCamera& camera, glm::ivec2 framebufferSize) {
  glm::ivec4 vp = viewportPixels(camera, framebufferSize);
  return projectionMatrix(camera, aspectOf(vp)) * viewMatrix(camera.position, camera.rotation);
}

std::optional<glm::vec3> worldToScreen(const RenderCamera& camera, glm::ivec2 framebufferSize,
                                       const glm::vec3& world) {
  glm::ivec4 vp = viewportPixels(camera, framebufferSize);
  glm::vec4 eye = viewMatrix(camera.position, camera.rotation) * glm::vec4(world, 1.0f);
  // With perspective, clip w equals eye z, so this also keeps the division below away from zero.
  // Orthographic w is 1, so points behind the camera still get a result.
  if (camera.projection == Projection::Perspective && eye.z <= 0.0f) return std::nullopt;
  glm::vec4 clip = projectionMatrix(camera, aspectOf(vp)) * eye;
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  float x = vp.x + (ndc.x * 0.5f + 0.5f) * vp.z;
  float yUp = vp.y + (ndc.y * 0.5f + 0.5f) * vp.w;
  return glm::vec3(x, static_cast<float>(framebufferSize.y) - yUp, eye.z);
}

Ray screenPointToRay(const RenderCamera& camera, glm::ivec2 framebufferSize, glm::vec2 pixel) {
  glm::ivec4 vp = viewportPixels(camera, framebufferSize);
  float yUp = static_cast<float>(framebufferSize.y) - pixel.y;
  glm::vec2 ndc((pixel.x - vp.x) / std::max(vp.z, 1) * 2.0f - 1.0f,
                (yUp - vp.y) / std::max(vp.w, 1) * 2.0f - 1.0f);
  glm::mat4 inv = glm::inverse(viewProjection(camera, framebufferSize));
  // Unprojects the pixel at both depth ends, so the ray starts on the near plane, not at the
  // camera's position, and orthographic rays come out parallel.
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
  return {a, glm::normalize(b - a)};
}

}  // namespace kb
