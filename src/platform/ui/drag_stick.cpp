/*
 * Turns a pointer position into a stick value inside the unit circle and moves the knob to match.
 * dragTo both starts and continues a drag, and letGo ends it with a zero value. Both go through
 * setValue, which raises an event only when an axis changes side.
 */
#include "platform/ui/drag_stick.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/ui_rect.h"

namespace kb {

namespace {
int sideOf(float v, float threshold) {
  return v > threshold ? 1 : v < -threshold ? -1 : 0;
}
}  // namespace

void DragStick::dragTo(glm::vec2 centre, float radius, glm::vec2 pointer, float scale) {
  if (!interactable || radius <= 0.0f) return;
  held_ = true;
  glm::vec2 v = (pointer - centre) / radius;
  v.y = -v.y;  // up is positive
  // Shortens the vector but keeps its direction: (1.2, 1.6) has length 2 and becomes (0.6, 0.8).
  if (glm::length(v) > 1.0f) v = glm::normalize(v);
  setValue(v, radius, scale);
}

void DragStick::letGo() {
  held_ = false;
  setValue(glm::vec2(0.0f), 0.0f, 1.0f);
}

// The knob's offset is in reference units: v.x 0.5 with a radius of 100 pixels at scale 2 gives
// 25.
void DragStick::setValue(glm::vec2 v, float radius, float scale) {
  value_ = v;
  if (GameObject* k = knob.get())
    if (auto* r = k->getComponent<UiRect>())
      r->anchoredPosition = scale > 0.0f ? v * radius / scale : glm::vec2(0.0f);
  const glm::ivec2 side{sideOf(v.x, threshold), sideOf(v.y, threshold)};
  // Each axis is compared on its own, so a diagonal move can raise two events, and a jump from
  // left to right raises onRight without the centre event between.
  if (side.x != side_.x) {
    side_.x = side.x;
    (side.x > 0 ? onRight : side.x < 0 ? onLeft : onHorizontalCentre).invoke();
  }
  if (side.y != side_.y) {
    side_.y = side.y;
    (side.y > 0 ? onUp : side.y < 0 ? onDown : onVerticalCentre).invoke();
  }
}

KB_COMPONENT(DragStick) {
  t.field("threshold", &DragStick::threshold)
      .field("interactable", &DragStick::interactable)
      .field("knob", &DragStick::knob)
      .field("onLeft", &DragStick::onLeft)
      .field("onRight", &DragStick::onRight)
      .field("onHorizontalCentre", &DragStick::onHorizontalCentre)
      .field("onUp", &DragStick::onUp)
      .field("onDown", &DragStick::onDown)
      .field("onVerticalCentre", &DragStick::onVerticalCentre);
}

}  // namespace kb
