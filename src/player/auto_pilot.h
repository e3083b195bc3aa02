// The game's own driver for --autoplay: confirms the objective, walks the character along the
// level's walking route to the car, drives the car along the driving route into the bay, and
// reports the outcome. Levels carry their routes as "AutoRoute/Walk" and "AutoRoute/Drive".
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

// What the autoplay ended with: 0 completed, 1 failed, 3 out of time; -1 still playing.
struct AutoplayOutcome {
  int code = -1;
  std::string text;
};

class AutoPilot : public Component {
 public:
  float timeLimit = 240.0f;  // game seconds before giving up
  float cruiseSpeed = 7.0f;
  float lookAhead = 6.0f;

  void update() override;

 private:
  void finish(int code, const std::string& text);
  void walk(GameObject& level);
  void drive(GameObject& level);

  int walkIndex_ = 0;
  int driveIndex_ = 0;
  double started_ = -1.0;
  double objectiveSeen_ = -1.0;
  int level_ = 0;  // the level number being played, as it was at the start
  bool done_ = false;
};

}  // namespace kb
