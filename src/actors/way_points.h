// Movers that animate scene objects along points without navigation: a closed loop forever
// (WayPoints), an open route once (moveToPoint), and a constant push towards the main camera
// (MoveTowards).
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {
class Rigidbody;
}

class WayPoints : public kb::Component {
 public:
  std::vector<kb::Ref<kb::GameObject>> wayPoints;
  kb::Ref<kb::GameObject> wayPointsRoot;
  float Stop = 0.0f;
  int wayPointIndex = 0;
  int speed = 10;

  void onStart() override;
  void update() override;
};

class moveToPoint : public kb::Component {
 public:
  std::vector<kb::Ref<kb::GameObject>> WayPoint;
  int Index = 0;
  float Stop = 0.0f;
  float speed = 0.0f;
  bool isReached = false;

  void onStart() override;
  void fixedUpdate() override;
  void onDisable() override { isReached = false; }
};

class MoveTowards : public kb::Component {
 public:
  glm::vec3 forceDirection{0.0f};
  float force = 0.0f;
  kb::Ref<kb::GameObject> mainCamera;  // the camera pushed towards; the scene names it

  void onStart() override;
  void update() override;

 private:
  kb::Rigidbody* Rb = nullptr;
};
