/*
 * Turns pointer movement around a centre into a clamped dial angle and raises events from it. A
 * grab records the pointer's direction, and each drag adds the turn since the last one, so the
 * dial doesn't jump when first touched. Dragging and springing back both go through setAngle,
 * which updates the Image and raises the signals; showTurn touches only the Image.
 */
#include "platform/ui/drag_dial.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/image.h"

namespace kb {

namespace {

float pointerAngle(glm::vec2 centre, glm::vec2 p) {
  // y grows downwards, so this angle grows clockwise on screen.
  return glm::degrees(std::atan2(p.y - centre.y, p.x - centre.x));
}

// The shortest turn from a to b, in -180..180.
float turnBetween(float a, float b) {
  // Adding 540 keeps fmod's input positive for atan2 angles. From 170 to -170: 200 mod 360, minus
  // 180, gives 20, not -340.
  float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
  return d;
}

}  // namespace

void DragDial::grab(glm::vec2 centre, glm::vec2 pointer) {
  if (!interactable) return;
  held_ = true;
  lastPointerAngle_ = pointerAngle(centre, pointer);
}

void DragDial::dragTo(glm::vec2 centre, glm::vec2 pointer) {
  if (!held_) return;
  // A pointer right on the centre has no direction: wait until it moves off.
  if (glm::length(pointer - centre) < 1.0f) return;
  const float now = pointerAngle(centre, pointer);
  setAngle(angle_ + turnBetween(lastPointerAngle_, now));
  lastPointerAngle_ = now;
}

void DragDial::letGo() {
  held_ = false;
}

void DragDial::springBack(float dt) {
  if (held_ || angle_ == 0.0f) return;
  const float step = returnSpeed * dt;
  // Snapping to exactly 0 within the last step prevents overshoot and lets showTurn take over the
  // image. At 300 degrees a second, 0.02 s moves 6 degrees.
  setAngle(std::abs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_));
}

void DragDial::showTurn(float share) {
  if (held_ || angle_ != 0.0f) return;
  if (auto* image = gameObject().getComponent<Image>())
    image->rotation = std::clamp(share, -1.0f, 1.0f) * maxAngle;
}

void DragDial::update() {
  springBack(time().unscaledDeltaTime);
}

void DragDial::setAngle(float degrees) {
  const float before = angle_;
  angle_ = std::clamp(degrees, -maxAngle, maxAngle);
  if (auto* image = gameObject().getComponent<Image>()) image->rotation = angle_;
  if (angle_ != before && maxAngle > 0.0f) onTurn.invoke(Value(angle_ / maxAngle));
  const int side = angle_ > threshold ? 1 : angle_ < -threshold ? -1 : 0;
  // The new side is stored before its event is raised. A jump straight from one side to the other
  // raises no onCentre.
  if (side != side_) {
    side_ = side;
    if (side > 0)
      onTurnRight.invoke();
    else if (side < 0)
      onTurnLeft.invoke();
    else
      onCentre.invoke();
  }
}

KB_COMPONENT(DragDial) {
  t.field("maxAngle", &DragDial::maxAngle)
      .field("threshold", &DragDial::threshold)
      .field("returnSpeed", &DragDial::returnSpeed)
      .field("interactable", &DragDial::interactable)
      .field("onTurn", &DragDial::onTurn)
      .field("onTurnLeft", &DragDial::onTurnLeft)
      .field("onTurnRight", &DragDial::onTurnRight)
      .field("onCentre", &DragDial::onCentre);
}

}  // namespace kb
