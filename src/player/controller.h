// The on-foot character: raw directional input to a ground velocity, facing, jumping, gravity,
// sliding down steep "Wall" surfaces, and the heal effect on touching "Step3".
#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {
class CharacterController;
}

class Controller : public kb::Component {
 public:
  float moveSpeed = 6.0f;
  float slideSpeed = 3.0f;
  kb::Ref<kb::GameObject> healFX;
  kb::CharacterController* con = nullptr;
  glm::vec3 moveDirection{0.0f};
  const float jumpSpeed = 8.0f;
  const float gravity = 20.0f;
  bool isHealing = false;
  kb::Ref<kb::GameObject> fx;
  bool isOnSlope = false;
  glm::vec3 hitNormal{0.0f};
  glm::vec3 hitPoint{0.0f};

  void onStart() override;
  void update() override;
  void onControllerHit(const kb::Contact& hit) override;
  void RemoveHealFX();
};
