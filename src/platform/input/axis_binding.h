// How a named axis is made from keys, and its smoothing towards the keys' raw value.
#pragma once
#include "platform/input/key_code.h"

namespace kb {

struct AxisBinding {
  // Keys make -1/0/1 and are smoothed; the mouse axes are the pointer's motion this frame.
  enum class Source { Keys, MouseX, MouseY };
  Source source = Source::Keys;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  float sensitivity = 3.0f;  // units per second towards a pressed direction
  float gravity = 3.0f;      // units per second back to 0 when released
  bool snap = true;          // reversing jumps to 0 first
};

// One frame of smoothing: the new smoothed value for a raw value of -1, 0 or 1.
float smoothAxis(float current, float raw, float dt, const AxisBinding& b);

}  // namespace kb
