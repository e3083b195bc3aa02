/*
 * Builds input events of one kind each, filling only the fields that kind uses and leaving the
 * rest at their defaults, so two events made from the same input compare equal.
 */
#include "platform/input/input_event.h"

#include <utility>

namespace kb {

InputEvent InputEvent::keyEvent(KeyCode k, bool isDown) {
  InputEvent e;
  e.kind = Kind::Key;
  e.key = k;
  e.down = isDown;
  return e;
}

InputEvent InputEvent::pointerEvent(glm::vec2 pos, int buttonIndex, bool isDown) {
  InputEvent e;
  e.kind = Kind::Pointer;
  e.position = pos;
  e.button = buttonIndex;
  // A plain move (button -1) is stored with down false, whatever was passed.
  e.down = buttonIndex >= 0 && isDown;
  return e;
}

InputEvent InputEvent::touchEvent(int id, glm::vec2 pos, TouchPhase p) {
  InputEvent e;
  e.kind = Kind::Touch;
  e.touchId = id;
  e.position = pos;
  e.phase = p;
  return e;
}

InputEvent InputEvent::axisEvent(std::string name, std::optional<float> v) {
  InputEvent e;
  e.kind = Kind::Axis;
  e.axis = std::move(name);
  e.value = v;
  return e;
}

}  // namespace kb
