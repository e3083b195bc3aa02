// The game's rigid-body world over Bullet: bodies by handle, one fixed step at a time, and the
// contact events of that step. Everything the component layer needs is plain GLM values.
#pragma once
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/physics_types.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btCollisionObject;

namespace kb {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Throws std::invalid_argument for a description Bullet cannot use (a non-static mesh, an
  // empty mesh, a dynamic body without positive mass, a shape of no size).
  BodyId addBody(const BodyDesc& desc);
  // Unknown ids are ignored everywhere below, so a stale handle is harmless.
  void removeBody(BodyId id);
  bool hasBody(BodyId id) const;
  std::uint64_t userId(BodyId id) const;
  BodyKind kind(BodyId id) const;

  // Kinematic bodies travel to the pose during the next step, pushing what is in the way;
  // other kinds, or teleport, are placed at once with no motion in between.
  void setTransform(BodyId id, const Pose& pose, bool teleport = false);
  Pose getTransform(BodyId id) const;
  // The world box around a body's shape as placed now ({0, 0} for a body that does not exist).
  std::pair<glm::vec3, glm::vec3> bounds(BodyId id) const;
  // The pose of a body and whether it is awake (moving, or may move); false for an unknown id.
  bool readPose(BodyId id, Pose& pose, bool& awake) const;

  void applyImpulse(BodyId id, glm::vec3 impulse);
  void applyImpulse(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint);
  void setLinearVelocity(BodyId id, glm::vec3 velocity);
  glm::vec3 getLinearVelocity(BodyId id) const;
  void setAngularVelocity(BodyId id, glm::vec3 velocity);
  glm::vec3 getAngularVelocity(BodyId id) const;

  // Two bodies that ignore each other pass through each other and raise no events.
  void ignoreCollision(BodyId a, BodyId b, bool ignore = true);

  // Closest hit along the segment on a layer in mask; triggers are skipped unless asked for.
  std::optional<RayHit> raycast(glm::vec3 from, glm::vec3 to, std::uint32_t mask = ~0u,
                                bool hitTriggers = false) const;

  // Exactly one simulation step of dt seconds, then the contact events of that step.
  void step(float dt);
  // The user ids of the solid bodies (no triggers) that a ball at `centre` overlaps.
  std::vector<std::uint64_t> overlapping(glm::vec3 centre, float radius) const;

  // Pairs that began touching in the last step, once per pair until they separate. The
  // vectors stay valid, and unchanged, until the next step even if bodies are removed.
  const std::vector<ContactEvent>& newContacts() const;
  // Pairs that stopped touching in the last step (pairs with a removed body are not listed).
  const std::vector<ContactEvent>& endedContacts() const;
  // Whether bodies were added or removed before the last step: Bullet's first step with a new
  // body (or a car's first drive) makes room for it.
  bool steppedNewBodies() const { return steppedNewBodies_; }

  void setGravity(glm::vec3 gravity);
  glm::vec3 gravity() const;
  std::size_t bodyCount() const { return bodies_.size(); }

  // For the rest of the platform layer (character mover, vehicle) that drives Bullet itself.
  btDiscreteDynamicsWorld& bulletWorld();
  const btDiscreteDynamicsWorld& bulletWorld() const;
  btRigidBody* bulletBody(BodyId id) const;

 private:
  struct Body;
  struct Bullet;

  Body* find(BodyId id) const;

  std::unique_ptr<Bullet> bt_;
  bool bodiesChanged_ = false;
  bool steppedNewBodies_ = false;
  std::unordered_map<BodyId, std::unique_ptr<Body>> bodies_;
  std::uint32_t nextId_ = 1;
};

}  // namespace kb
