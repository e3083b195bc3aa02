// The character mover as a component: a capsule moved by displacements with collide-and-slide.
// Each contact of a move reaches the components of its object through onControllerHit.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/physics/character_mover.h"

namespace kb {

class PhysicsSystem;

class CharacterController : public Component {
 public:
  float radius = 0.4f;
  float height = 1.8f;
  float slopeLimit = 45.0f;
  float stepOffset = 0.3f;
  float skinWidth = 0.02f;
  glm::vec3 center{0.0f, 0.9f, 0.0f};  // capsule centre in the object's frame

  void onEnable() override;
  void onDisable() override;

  // Moves by a world displacement; returns what the move touched.
  // The result stays valid until the next move.
  const MoveResult& Move(glm::vec3 displacement);
  bool isGrounded() const { return grounded_; }
  glm::vec3 velocity() const { return velocity_; }
  BodyId body() const { return mover_ ? mover_->body() : BodyId::None; }

 private:
  PhysicsSystem* system_ = nullptr;
  std::unique_ptr<CharacterMover> mover_;
  std::uint64_t userId_ = 0;
  bool grounded_ = false;
  glm::vec3 velocity_{0.0f};
};

}  // namespace kb
