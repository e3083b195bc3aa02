// An on-screen joystick: a knob dragged inside a round base, back in the middle when let go.
// Each axis crossing `threshold` (of the base's radius) raises its side's event, coming back
// inside it the axis's centre event, so a scene binds it to named axes as it binds pads.
// The knob (a child with a UiRect, anchored at the base's centre) is moved to follow.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class GameObject;

class DragStick : public Component {
 public:
  float threshold = 0.35f;
  bool interactable = true;
  Ref<GameObject> knob;
  Signal onLeft, onRight, onHorizontalCentre;
  Signal onUp, onDown, onVerticalCentre;

  // -1..1 each way, up positive; inside the unit circle.
  glm::vec2 value() const { return value_; }
  bool held() const { return held_; }

  // The interface calls these with framebuffer pixels (y down), the base's centre and radius,
  // and the canvas's pixels per reference unit (to place the knob).
  void dragTo(glm::vec2 centre, float radius, glm::vec2 pointer, float scale);
  void letGo();

 private:
  void setValue(glm::vec2 v, float radius, float scale);

  glm::vec2 value_{0.0f};
  glm::ivec2 side_{0};
  bool held_ = false;
};

}  // namespace kb
