// Colliders: the shapes of scene objects in the physics world. Without a Rigidbody on the
// object or a parent, a collider is static; with one it moves with that body.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_types.h"

namespace kb {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component, private PlacementListener {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};
  float friction = 0.6f;
  float bounciness = 0.0f;

  BodyId body() const { return body_; }
  // How the body moves: set when it joins the world.
  BodyKind bodyKind() const { return kind_; }
  std::uint64_t userId() const { return userId_; }
  Rigidbody* attachedRigidbody() const;
  // The shape as the physics world gets it, scaled by the object's placement.
  ShapeDesc shapeDesc() const { return shape(glm::abs(transformScale())); }

  void onEnable() override;
  void onDisable() override;

  // Puts the body back into the world with the current settings (after a change of shape).
  void rebuild();
  // Moves a static or kinematic body to the object's placement. The physics system calls it
  // before a step for the colliders whose placement changed: a still one costs nothing.
  void syncFromTransform();
  // After a step: a dynamic body's pose becomes the object's placement.
  void syncToTransform(const Pose& pose);

 protected:
  virtual ShapeDesc shape(glm::vec3 scale) const = 0;

 private:
  glm::vec3 transformScale() const;
  void placementChanged() override;
  void stopListening();

  PhysicsSystem* system_ = nullptr;
  BodyId body_ = BodyId::None;
  BodyKind kind_ = BodyKind::Static;
  std::uint64_t userId_ = 0;
  bool listening_ = false;  // a static or kinematic body follows the placement
  bool queued_ = false;     // waits in the physics system for the next step's sync
  glm::vec3 lastPosition_{0.0f};
  glm::quat lastRotation_{1, 0, 0, 0};
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

 protected:
  ShapeDesc shape(glm::vec3 scale) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  ShapeDesc shape(glm::vec3 scale) const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

 protected:
  ShapeDesc shape(glm::vec3 scale) const override;
};

// A static triangle mesh: vertices in the object's own space, three indices per triangle.
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;

 protected:
  ShapeDesc shape(glm::vec3 scale) const override;
};

}  // namespace kb
