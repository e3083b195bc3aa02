// A physics body that moves the object it is on: dynamic with a mass, or kinematic.
#pragma once
#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace kb {

class Collider;

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool freezeRotation = false;  // all three axes
  glm::bvec3 freezeRotationAxes{false};

  void onEnable() override;
  void onDisable() override;

  void AddForceImpulse(glm::vec3 impulse);
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 v);
  // The collider whose body this is; nullptr while none is in the world.
  Collider* collider() const;

 private:
  void rebuildColliders();
};

}  // namespace kb
