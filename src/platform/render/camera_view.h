// From scene components to the renderer's plain types: a Camera as a RenderCamera, layer bits,
// and the frustum test that sprite visibility and culling share.
#pragma once
#include <glm/glm.hpp>
#include <span>

#include "platform/render/camera.h"
#include "platform/render/render_types.h"

namespace kb {

// The camera at its object's world placement; `sky` is what a Skybox clear shows.
RenderCamera renderCameraOf(const Camera& camera, const glm::vec4& sky);

// Layer index to mask bit; indices outside 0..31 fall back to the default layer.
LayerMask layerBit(int layer);

// Whether any part of the convex hull of `corners` (world space) may lie inside the camera's
// view frustum: false only when every corner is outside the same clip plane, so it errs
// towards visible for hulls near the frustum's edges.
bool hullInFrustum(const RenderCamera& camera, glm::ivec2 framebufferSize,
                   std::span<const glm::vec3> corners);

}  // namespace kb
