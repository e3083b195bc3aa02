// Capsule character mover: moves by a displacement with collide-and-slide over Bullet convex
// sweeps, climbs walkable slopes and low steps, and reports every contact of the move.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_types.h"

class btCapsuleShape;

namespace kb {

class PhysicsWorld;

struct MoverDesc {
  float radius = 0.4f;
  float height = 1.8f;       // total, caps included
  float slopeLimit = 45.0f;  // degrees from up; steeper surfaces act as walls
  float stepOffset = 0.3f;   // highest ledge climbed without a jump
  float skinWidth = 0.02f;   // gap kept from surfaces so sweeps start clear of them
  glm::vec3 position{0.0f};  // capsule centre
  std::uint64_t userId = 0;
  std::uint32_t layer = 1;
  std::uint32_t mask = ~0u;
};

struct MoverContact {
  BodyId body = BodyId::None;
  std::uint64_t userId = 0;
  glm::vec3 point{0.0f};          // world point on the surface touched
  glm::vec3 normal{0.0f};         // surface normal, towards the mover
  glm::vec3 moveDirection{0.0f};  // unit direction the mover was going when it touched
  float moveLength = 0.0f;        // length of the displacement being swept at that moment
};

struct MoveResult {
  glm::vec3 moved{0.0f};               // actual displacement
  bool grounded = false;               // touched a surface within the slope limit
  bool hitSides = false;               // touched something too steep to stand on
  bool hitAbove = false;               // touched a ceiling
  std::vector<MoverContact> contacts;  // in the order they happened
};

// The mover owns a kinematic capsule body in the world, so it enters triggers, blocks and
// pushes dynamic bodies and shows up in rays with its userId. It must die before the world.
class CharacterMover {
 public:
  CharacterMover(PhysicsWorld& world, const MoverDesc& desc);
  ~CharacterMover();
  CharacterMover(const CharacterMover&) = delete;
  CharacterMover& operator=(const CharacterMover&) = delete;

  // The result stays valid until the next move (its lists keep their space between moves).
  const MoveResult& move(glm::vec3 displacement);

  bool isGrounded() const { return grounded_; }
  glm::vec3 position() const { return position_; }  // capsule centre
  glm::vec3 footPosition() const;                   // bottom of the capsule
  // Places the mover without sweeping; it is airborne until its next move says otherwise.
  void setPosition(glm::vec3 position);

  float radius() const { return desc_.radius; }
  float height() const { return desc_.height; }
  float slopeLimit() const { return desc_.slopeLimit; }
  void setSlopeLimit(float degrees);
  float stepOffset() const { return desc_.stepOffset; }
  void setStepOffset(float offset) { desc_.stepOffset = offset; }
  float skinWidth() const { return desc_.skinWidth; }
  BodyId body() const { return body_; }

 private:
  struct Hit {
    float distance;  // along the sweep direction
    glm::vec3 point;
    glm::vec3 normal;
    BodyId body;
    std::uint64_t userId;
  };
  enum class Stage { Horizontal, Vertical };

  std::optional<Hit> sweep(glm::vec3 from, glm::vec3 dir, float length) const;
  glm::vec3 slide(glm::vec3 pos, glm::vec3 displacement, Stage stage, MoveResult& out,
                  bool& blocked) const;
  glm::vec3 stepUp(glm::vec3 start, glm::vec3 horizontal, MoveResult& out, bool& ok) const;
  glm::vec3 snapDown(glm::vec3 pos, float distance, MoveResult& out) const;
  glm::vec3 recoverFromPenetration(glm::vec3 pos) const;
  bool walkable(glm::vec3 normal) const { return normal.y >= minGroundDot_; }
  void record(const Hit& hit, glm::vec3 dir, float length, MoveResult& out) const;
  void syncBody();

  PhysicsWorld& world_;
  MoverDesc desc_;
  std::unique_ptr<btCapsuleShape> shape_;
  BodyId body_ = BodyId::None;
  glm::vec3 position_{0.0f};
  bool grounded_ = false;
  float minGroundDot_ = 0.7071f;
  MoveResult result_;
  MoveResult stepped_;
};

}  // namespace kb
