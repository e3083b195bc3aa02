// A 2D picture in the world: a quad of `size` world units centred on its object, facing the
// object's -Z (so a camera looking along +Z sees it), or always facing the camera when billboard.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/sprite.h"

namespace kb {

class SpriteRenderer : public Component {
 public:
  Sprite sprite;  // assets/sprites/<name>.png; empty: nothing is drawn
  Color color;    // tints the picture (and the sprite's own colour)
  glm::vec2 size{1.0f};
  bool billboard = false;
  int layer = 0;

  // Whether any active, enabled camera that sees this layer has the quad inside its view
  // frustum. Computed from the cameras, not from drawing, so it also holds headless. False when
  // the renderer is disabled, its object inactive or it shows no sprite.
  bool isVisible() const;

  // Makes sure the engine has a RenderSystem to draw this.
  void onEnable() override;
};

}  // namespace kb
