/*
 * Recomputes the camera's vertical field of view every lateUpdate from the framebuffer's current
 * shape, so a resize or rotation is picked up.
 */
#include "store/fit_view_width.h"

#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace kb {

void FitViewWidth::lateUpdate() {
  Camera* cam = gameObject().getComponent<Camera>();
  if (!cam) return;
  glm::vec2 size = RenderSystem::kDefaultFramebuffer;
  if (const RenderSystem* r = engine().findService<RenderSystem>()) size = r->framebufferSize();
  const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  // Half-angle tangents scale with aspect. At aspect 0.5, 26 degrees across needs about 49.6
  // vertically, which beats 30.
  const float needed = 2.0f * std::atan(std::tan(glm::radians(minHorizontalFov) * 0.5f) / aspect);
  cam->fieldOfView = std::max(verticalFov, glm::degrees(needed));
}

KB_COMPONENT(FitViewWidth) {
  t.field("verticalFov", &FitViewWidth::verticalFov)
      .field("minHorizontalFov", &FitViewWidth::minHorizontalFov);
}

}  // namespace kb
