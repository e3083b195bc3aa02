// A camera on a scene object: what it sees from the object's placement (looking along its +Z),
// where on screen it draws and how it clears. Data only; the RenderSystem turns it into a view.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace kb {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color clearColor = Color::hex(0x314D79);
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  float depth = 0.0f;  // cameras draw in increasing depth
  // x, y, w, h of the screen, normalised, origin bottom-left.
  glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
  int cullingMask = -1;  // bit i set: sees layer i; -1 sees everything
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
};

}  // namespace kb
