// The scene's physics: one Bullet world per engine, stepped at the fixed physics step, with the
// colliders, bodies and character controllers of active objects in it, and their contacts
// delivered to the components of both objects after each step.
#pragma once
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"

namespace kb {

class Engine;
class Component;
class Collider;
class GameObject;

struct PhysicsHit {
  Ref<Component> collider;
  Ref<GameObject> object;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

class PhysicsSystem : public EngineSystem {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;

  PhysicsWorld& world() { return *world_; }
  Engine& engine() { return engine_; }

  // Bodies carry an id that leads events and hits back to their component (a collider, a
  // character controller): take a fresh id, build the body with it, then register it.
  std::uint64_t nextUserId() { return nextUserId_++; }
  void registerBody(std::uint64_t userId, Component& owner);
  // A collider whose placement changed: its body follows before the next step.
  void queueSync(Collider& collider) { pending_.push_back(&collider); }
  void unqueueSync(Collider& collider);
  void forgetBody(std::uint64_t userId);
  Component* componentOf(std::uint64_t userId) const;

  std::optional<PhysicsHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    std::uint32_t mask = ~0u) const;
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);

  void physicsStep(Engine&, float dt) override;
  int order() const override { return -10; }

 private:
  void dispatch(const ContactEvent& e);

  Engine& engine_;
  std::unique_ptr<PhysicsWorld> world_;
  std::unordered_map<std::uint64_t, std::weak_ptr<Component>> owners_;
  // The registered colliders the world moves (dynamic), by user id in the order they joined,
  // and those placed by code (static and kinematic) whose placement changed since the last step.
  struct Moved {
    std::uint64_t userId;
    Collider* collider;
    bool awake = true;  // moved in the last step
  };
  std::vector<Moved> moved_;
  std::vector<Collider*> pending_;
  std::vector<ContactEvent> events_;
  std::uint64_t nextUserId_ = 1;
};

}  // namespace kb
