// Plain value types of the physics layer: body descriptions, poses, contact events and ray hits.
// Vectors are game vectors (+Y up, +Z forward, +X right) and are passed to Bullet unchanged.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace kb {

// Handle of a body in a PhysicsWorld; None never names a body. Ids are never reused.
enum class BodyId : std::uint32_t { None = 0 };

enum class BodyKind { Static, Dynamic, Kinematic };

enum class ShapeType { Box, Sphere, Capsule, Mesh };

struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.5f};         // Box
  float radius = 0.5f;                 // Sphere, Capsule
  float height = 2.0f;                 // Capsule: total height along Y, caps included
  std::vector<glm::vec3> vertices;     // Mesh (static bodies only)
  std::vector<std::uint32_t> indices;  // Mesh: three per triangle

  static ShapeDesc box(glm::vec3 half) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.halfExtents = half;
    return s;
  }
  static ShapeDesc sphere(float r) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = r;
    return s;
  }
  static ShapeDesc capsule(float r, float h) {
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.radius = r;
    s.height = h;
    return s;
  }
  static ShapeDesc mesh(std::vector<glm::vec3> v, std::vector<std::uint32_t> i) {
    ShapeDesc s;
    s.type = ShapeType::Mesh;
    s.vertices = std::move(v);
    s.indices = std::move(i);
    return s;
  }
};

struct BodyDesc {
  ShapeDesc shape;
  glm::vec3 shapeOffset{0.0f};  // shape centre relative to the body origin (the centre of mass)
  BodyKind kind = BodyKind::Static;
  float mass = 1.0f;  // Dynamic only
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool trigger = false;  // no collision response, only overlap events
  float friction = 0.5f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  glm::bvec3 freezeRotation{false};  // per world axis
  std::uint64_t userId = 0;          // handed back in events and hits
  std::uint32_t layer = 1;           // the layer bit(s) this body is on
  std::uint32_t mask = ~0u;          // layers it collides with
};

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class ContactKind { Trigger, Collision };

// One pair that began (or, in endedContacts, stopped) touching during the last step.
struct ContactEvent {
  ContactKind kind = ContactKind::Collision;
  BodyId bodyA = BodyId::None;
  BodyId bodyB = BodyId::None;
  std::uint64_t userA = 0;
  std::uint64_t userB = 0;
  glm::vec3 point{0.0f};             // world point, midway between the two surfaces
  glm::vec3 normal{0.0f};            // unit, pointing from B towards A
  glm::vec3 relativeVelocity{0.0f};  // velocity of A minus that of B at the point, at impact
};

struct RayHit {
  BodyId body = BodyId::None;
  std::uint64_t userId = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace kb
