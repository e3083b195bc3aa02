// The game's own driver for --autoplay. It plays through the player's own input path: it presses
// the objective dialog's button with pointer events, walks the character with the named axes the
// walking controls set, and drives the car with the axes and the hand-brake button the driving
// controls set, along the level's routes, until the car stands in the bay.
//
// Levels carry their routes as "AutoRoute/Walk" and "AutoRoute/Drive". A drive point whose name
// starts with "R" is reached in reverse; the car stops at every point where the direction changes
// and at the last one. A last point whose name starts with "P" is a space along the kerb, turned
// as the parked car will stand: the car draws up beside it and reverses in (ParallelParking).
#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "player/parallel_parking.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

// What the autoplay ended with: kAutoplayCompleted, kAutoplayFailed or kAutoplayOutOfTime
// (the program's exit codes); -1 still playing.
inline constexpr int kAutoplayCompleted = 0;
inline constexpr int kAutoplayFailed = 1;
inline constexpr int kAutoplayOutOfTime = 4;
struct AutoplayOutcome {
  int code = -1;
  std::string text;
};

class Engine;
// The exit code of an --autoplay run whose frame loop ended with `loopCode`: the outcome when
// there is one, else the loop's failure, else out of time (the run's --seconds or --frames ran
// out before the level ended), said on one line.
int autoplayExitCode(Engine& engine, int loopCode);

class CarController;
class Vehicle;

class AutoPilot : public Component {
 public:
  float timeLimit = 240.0f;  // real seconds before giving up (a paused game does not stop it)
  float cruiseSpeed = 7.0f;
  float lookAhead = 6.0f;
  float yieldDistance = 10.0f;  // metres ahead within which a pedestrian stops the car

  void update() override;

 private:
  void finish(int code, const std::string& text);
  void pressObjectiveButton(GameObject& dialog);
  void findParts(GameObject& level);
  void walk(GameObject& level);
  void drive(GameObject& level);
  bool someoneAhead(GameObject& level, glm::vec2 pos, glm::vec2 heading) const;
  void setDrive(float throttle, float steer, bool handBrake);
  void parkParallel(const Vehicle& vehicle, GameObject& route, glm::vec2 pos, glm::vec2 forward,
                    float speed);

  Ref<GameObject> content_, player_, car_, walkRoute_, driveRoute_, pedestrians_;
  std::optional<ParallelParking> parking_;  // backing into a space along the kerb
  int walkIndex_ = 0;
  int driveIndex_ = 0;
  double started_ = -1.0;
  double objectiveSeen_ = -1.0;
  double stoppedSince_ = -1.0;
  int pressFrames_ = 0;  // frames the pointer has been held on the objective's button
  int level_ = 0;        // the level number being played, as it was at the start
  bool done_ = false;
  bool handBrakeHeld_ = false;
};

}  // namespace kb
