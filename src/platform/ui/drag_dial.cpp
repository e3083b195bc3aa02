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
  float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
  return d;
}

}  // namespace

void DragDial::onStart() {
  frames_.clear();
  frames_.reserve(static_cast<std::size_t>(std::max(frameCount, 0)));
  for (int i = 0; i < frameCount; ++i) frames_.push_back(framePrefix + std::to_string(i));
  showFrame();
}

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
  setAngle(std::abs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_));
}

void DragDial::update() {
  springBack(time().unscaledDeltaTime);
}

void DragDial::setAngle(float degrees) {
  angle_ = std::clamp(degrees, -maxAngle, maxAngle);
  const int side = angle_ > threshold ? 1 : angle_ < -threshold ? -1 : 0;
  if (side != side_) {
    side_ = side;
    if (side > 0)
      onTurnRight.invoke();
    else if (side < 0)
      onTurnLeft.invoke();
    else
      onCentre.invoke();
  }
  showFrame();
}

void DragDial::showFrame() {
  if (frames_.empty() || maxAngle <= 0.0f) return;
  const float t = (angle_ + maxAngle) / (2.0f * maxAngle);
  const int last = static_cast<int>(frames_.size()) - 1;
  const int frame =
      std::clamp(static_cast<int>(std::lround(t * static_cast<float>(last))), 0, last);
  if (frame == shownFrame_) return;
  if (auto* image = gameObject().getComponent<Image>()) {
    image->sprite.name = frames_[static_cast<std::size_t>(frame)];
    shownFrame_ = frame;
  }
}

KB_COMPONENT(DragDial) {
  t.field("maxAngle", &DragDial::maxAngle)
      .field("threshold", &DragDial::threshold)
      .field("returnSpeed", &DragDial::returnSpeed)
      .field("interactable", &DragDial::interactable)
      .field("framePrefix", &DragDial::framePrefix)
      .field("frameCount", &DragDial::frameCount)
      .field("onTurnLeft", &DragDial::onTurnLeft)
      .field("onTurnRight", &DragDial::onTurnRight)
      .field("onCentre", &DragDial::onCentre);
}

}  // namespace kb
