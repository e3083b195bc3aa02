// A pulsing highlight: blends colours and transparency back and forth on a triangle wave of game
// time, so every flasher with the same speed pulses in step.
#pragma once
#include "platform/core/color.h"
#include "platform/core/component.h"

namespace kb {

class flasher : public Component {
 public:
  float speed = 0.0f;
  Color col1{0, 0, 0, 0};
  Color col2{0, 0, 0, 0};

  // 0 at time 0, 1 at 1 / speed, 0 again at 2 / speed, and so on.
  static float pulse(double gameTime, float speed);
  static Color lerp(const Color& a, const Color& b, float t);
  // What each part of the object is given at pulse p.
  Color spriteColour(float p) const { return lerp(col1, col2, p); }
  static Color warningColour(float p);  // meshes and lights: red to yellow
  static float groupAlpha(float p) { return 0.4f + 0.6f * p; }

  void update() override;
};

}  // namespace kb
