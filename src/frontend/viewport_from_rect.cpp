/*
 * Each late update compares the framebuffer size and top inset with those last used, and on a
 * change lays out the interface, finds the frame's node and converts its rectangle into the
 * camera's viewport.
 */
#include "frontend/viewport_from_rect.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"

namespace kb {

glm::vec4 ViewportFromRect::viewportOf(float x, float y, float w, float h, glm::vec2 screen) {
  if (screen.x <= 0.0f || screen.y <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
  // Flips y from the top edge to the bottom: on 1000×500, a 200×100 rectangle at (0, 0) gives y =
  // 1 - 100/500 = 0.8.
  return {x / screen.x, 1.0f - (y + h) / screen.y, w / screen.x, h / screen.y};
}

void ViewportFromRect::lateUpdate() {
  const glm::ivec2 size = engine().service<RenderSystem>().framebufferSize();
  auto& ui = engine().service<UiSystem>();
  if ((size == placedFor_ && ui.topInset() == placedInset_) || size.x <= 0 || size.y <= 0) return;
  Camera* cam = camera.get();
  GameObject* target = frame.get();
  if (!cam || !target || !target->activeInHierarchy()) return;
  ui.setScreenSize(glm::vec2(size));
  for (const UiNode& n : ui.layout())  // only when the size changed: not a steady-frame cost
    if (n.object == target) {
      cam->viewportRect = viewportOf(n.rect.x, n.rect.y, n.rect.w, n.rect.h, glm::vec2(size));
      // Stored only once the node is found, so a missing or hidden frame is tried again next
      // frame.
      placedFor_ = size;
      placedInset_ = ui.topInset();
      return;
    }
}

KB_COMPONENT(ViewportFromRect) {
  t.field("camera", &ViewportFromRect::camera).field("frame", &ViewportFromRect::frame);
}

}  // namespace kb
