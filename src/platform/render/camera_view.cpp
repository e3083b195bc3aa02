/*
 * Copies a scene camera and its object's transform into a RenderCamera, and tests hulls against
 * the frustum of one. The test takes its viewport and matrix from camera_math, so its answer
 * depends on the framebuffer size as well as on the camera.
 */
#include "platform/render/camera_view.h"

#include "platform/core/game_object.h"
#include "platform/render/camera_math.h"

namespace kb {

RenderCamera renderCameraOf(const Camera& camera, const glm::vec4& sky) {
  RenderCamera c;
  const Transform& t = camera.transform();
  c.position = t.position();
  c.rotation = t.rotation();
  c.projection = camera.orthographic ? Projection::Orthographic : Projection::Perspective;
  c.fovYDegrees = camera.fieldOfView;
  c.orthographicSize = camera.orthographicSize;
  c.nearPlane = camera.nearClip;
  c.farPlane = camera.farClip;
  c.viewport = camera.viewportRect;
  c.depth = camera.depth;
  // The cast keeps the bits, so -1 becomes a mask with every bit set.
  c.cullingMask = static_cast<LayerMask>(camera.cullingMask);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
      c.clear = ClearFlags::ColourAndDepth;
      c.clearColour = sky;
      c.sky = true;
      break;
    case CameraClearFlags::SolidColor:
      c.clear = ClearFlags::ColourAndDepth;
      c.clearColour = camera.clearColor.vec();
      break;
    case CameraClearFlags::Depth:
      c.clear = ClearFlags::DepthOnly;
      break;
    case CameraClearFlags::Nothing:
      c.clear = ClearFlags::None;
      break;
  }
  return c;
}

LayerMask layerBit(int layer) {
  if (layer < 0 || layer > 31) return kDefaultLayer;
  return LayerMask{1} << layer;
}

bool hullInFrustum(const RenderCamera& camera, glm::ivec2 framebufferSize,
                   std::span<const glm::vec3> corners) {
  if (corners.empty()) return false;
  const glm::ivec4 viewport = viewportPixels(camera, framebufferSize);
  if (viewport.z <= 0 || viewport.w <= 0) return false;  // a viewport off the screen sees nothing
  const glm::mat4 vp = viewProjection(camera, framebufferSize);
  // Planes of clip space: -w <= x, y, z <= w.
  bool allOut[6] = {true, true, true, true, true, true};
  // Testing in clip space, before any division by w, means corners behind the camera need no
  // special case. A flag survives only if all corners are beyond that plane: corners at x = -2 and
  // x = 2 with w = 1 clear each other's flags, so a hull spanning the view is not rejected by its
  // sides.
  for (const glm::vec3& p : corners) {
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    const float outside[6] = {c.x + c.w, c.w - c.x, c.y + c.w, c.w - c.y, c.z + c.w, c.w - c.z};
    for (int i = 0; i < 6; ++i)
      if (outside[i] >= 0.0f) allOut[i] = false;
  }
  for (bool out : allOut)
    if (out) return false;
  return true;
}

}  // namespace kb
