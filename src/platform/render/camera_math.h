// Camera matrices in the game's left-handed convention (+X right, +Y up, +Z forward; a
// camera looks along its own +Z), and conversions between world and screen points.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "platform/render/render_types.h"

namespace kb {

// World-to-view matrix for a camera at `position` turned by `rotation`. View space is also
// left-handed, so world +X shows on the right of the screen. No mirroring is involved, so
// front faces wind clockwise on screen (see meshes.h).
glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation);

// Projection into OpenGL clip space (depth -1..1) for a viewport of the given aspect (w/h).
glm::mat4 projectionMatrix(const RenderCamera& camera, float aspect);

// The camera's viewport in framebuffer pixels: x, y (bottom-left origin, as glViewport), w, h.
glm::ivec4 viewportPixels(const RenderCamera& camera, glm::ivec2 framebufferSize);

// Projection * view for the camera drawn into a framebuffer of this size.
glm::mat4 viewProjection(const RenderCamera& camera, glm::ivec2 framebufferSize);

// Where a world point lands, in overlay pixels (origin top-left), with z = distance along the
// camera's forward axis. Empty when the point is behind the camera.
std::optional<glm::vec3> worldToScreen(const RenderCamera& camera, glm::ivec2 framebufferSize,
                                       const glm::vec3& world);

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;  // unit length
};

// The ray from the camera through an overlay pixel (origin top-left), e.g. for taps.
Ray screenPointToRay(const RenderCamera& camera, glm::ivec2 framebufferSize, glm::vec2 pixel);

}  // namespace kb
