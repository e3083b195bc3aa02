// Keeps a camera's viewport on an interface rectangle (the HUD's minimap frame), so the picture
// moves and scales with the anchored panel instead of stretching with the screen's shape.
// The rectangle is looked up again only when the drawing size, or the strip kept free at the top
// of the screen for a banner, changes.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace kb {

class ViewportFromRect : public Component {
 public:
  Ref<Camera> camera;
  Ref<GameObject> frame;  // an interface object with a UiRect

  void lateUpdate() override;

  // The viewport (x, y from the bottom-left, w, h as fractions) of a pixel rectangle given with
  // its origin top-left, on a screen of this size.
  static glm::vec4 viewportOf(float x, float y, float w, float h, glm::vec2 screen);

 private:
  glm::ivec2 placedFor_{0};
  float placedInset_ = 0.0f;
};

}  // namespace kb
