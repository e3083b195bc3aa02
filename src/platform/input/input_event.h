// One raw input event as the input service queues, records and replays it, and the touch state
// readers see.
#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/input/key_code.h"

namespace kb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin top-left
  glm::vec2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Kind { Key, Pointer, Touch, Axis };
  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;  // Key
  bool down = false;            // Key; Pointer button
  int button = -1;              // Pointer: 0 left, 1 right, 2 middle; -1 a move only
  int touchId = 0;              // Touch
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};    // Pointer, Touch: screen pixels, origin top-left
  std::string axis;            // Axis: the named axis overridden ...
  std::optional<float> value;  // ... with this value; none gives the axis back to its keys

  static InputEvent keyEvent(KeyCode k, bool isDown);
  static InputEvent pointerEvent(glm::vec2 pos, int buttonIndex = -1, bool isDown = false);
  static InputEvent touchEvent(int id, glm::vec2 pos, TouchPhase p);
  static InputEvent axisEvent(std::string name, std::optional<float> v);

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace kb
