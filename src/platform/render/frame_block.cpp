#include "platform/render/frame_block.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/render/draw_batcher.h"

namespace kb {

namespace {

// Every point to depth 2, past the far end (1) of the shadow map's range.
const glm::mat4 kNothingCasts(glm::vec4(0.0f), glm::vec4(0.0f), glm::vec4(0.0f),
                              glm::vec4(0.0f, 0.0f, 2.0f, 1.0f));

}  // namespace

// The search stops at the same cap as the packing in frameBlockFor(), so an index found here is
// among the lights that get packed.
int firstShadowSun(const Lighting& lighting) {
  const int n = std::min<int>(static_cast<int>(lighting.directional.size()), kMaxDirectionalLights);
  for (int i = 0; i < n; ++i)
    if (lighting.directional[i].shadows) return i;
  return -1;
}

FrameBlock frameBlockFor(const RenderCamera& camera, const glm::mat4& viewProjection, bool shadows,
                         const Lighting& l, const ShadowMap& shadow) {
  FrameBlock b{};
  b.viewProjection = viewProjection;
  // A camera that takes no shadow may still draw with the shadowed shader of the frame's other
  // cameras (one program for all of them): its lookups all land beyond the map's depth range,
  // where the shader counts a surface as sunlit, exactly as the unshadowed shader does.
  b.shadowMatrix = shadows ? shadow.sampleMatrix() : kNothingCasts;
  b.camera = glm::vec4(camera.position, 1.0f);
  b.skyAmbient = glm::vec4(l.ambient, 1.0f);
  b.groundAmbient = glm::vec4(l.groundAmbient.value_or(l.ambient), 1.0f);
  const bool fog = camera.projection == Projection::Perspective && l.fogDensity > 0.0f;
  b.fog = glm::vec4(fog ? l.fogDensity : 0.0f, l.fogStart, 0.0f, 0.0f);
  b.fogColour = camera.clearColour;
  // The shadowed sun goes first: the shader shadows light 0 only.
  const int sun = shadows ? firstShadowSun(l) : -1;
  int n = 0;
  auto addSun = [&](const DirectionalLight& d) {
    const glm::vec3 dir =
        glm::length(d.direction) > 0 ? glm::normalize(d.direction) : glm::vec3(0, -1, 0);
    b.sunDirection[n] = glm::vec4(dir, 0.0f);
    b.sunColour[n] = glm::vec4(d.colour * d.intensity, 0.0f);
    ++n;
  };
  const int suns = std::min<int>(static_cast<int>(l.directional.size()), kMaxDirectionalLights);
  if (sun >= 0) addSun(l.directional[sun]);
  for (int i = 0; i < suns; ++i)
    if (i != sun) addSun(l.directional[i]);
  // The nearest point lights that reach into the view.
  const Frustum frustum(viewProjection);
  std::array<std::pair<float, int>, kShaderPointLights> nearest{};
  int points = 0;
  const int total = static_cast<int>(l.points.size());
  for (int i = 0; i < total; ++i) {
    const PointLight& p = l.points[i];
    if (p.range <= 0.0f || p.intensity <= 0.0f || !frustum.sphereInside(p.position, p.range))
      continue;
    const float d = glm::length(p.position - camera.position) - p.range;
    // Insertion into the short list kept nearest first; the furthest drops off.
    if (points == kShaderPointLights) {
      if (d >= nearest[kShaderPointLights - 1].first) continue;
      --points;
    }
    int at = points++;
    while (at > 0 && nearest[at - 1].first > d) {
      nearest[at] = nearest[at - 1];
      --at;
    }
    nearest[at] = {d, i};
  }
  for (int i = 0; i < points; ++i) {
    const PointLight& p = l.points[nearest[i].second];
    b.pointPosition[i] = glm::vec4(p.position, std::max(p.range, 1e-3f));
    b.pointColour[i] = glm::vec4(p.colour * p.intensity, 0.0f);
  }
  b.counts = glm::ivec4(n, points, 0, 0);
  b.shadow = glm::vec4(shadow.size() > 0 ? 1.0f / static_cast<float>(shadow.size()) : 0.0f,
                       shadow.texelWorldSize() * 1.5f, 0.0f, 0.0f);
  return b;
}

}  // namespace kb
