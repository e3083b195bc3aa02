// The engine's clock: time scale, scaled and unscaled frame time, game and real time.
#pragma once

namespace kb {

struct Time {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;          // scaled; the physics step's length inside physics steps
  float unscaledDeltaTime = 0.0f;  // the frame's real length
  double time = 0.0;               // scaled game time since start
  double realTime = 0.0;           // unscaled time since start
  double fixedTime = 0.0;          // game time of the last physics step
  float fixedDeltaTime = 0.02f;
  long frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace kb
