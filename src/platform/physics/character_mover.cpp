/*
 * A move runs in a fixed order: push out of overlaps, slide horizontally, perhaps retry that as a
 * step up, slide vertically, then snap down to the ground. The stages take a position and return a
 * new one, and position_ and grounded_ are set only at the end, when the body is brought to the
 * same place. slide, stepUp and snapDown all look ahead through sweep and add what they touch to
 * the MoveResult. grounded_ carries over from one move to the next and decides whether stepping
 * and snapping are allowed.
 */
#include "platform/physics/character_mover.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/physics/body_tag.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace kb {
namespace {

// Bounds the plane list in slide as well as its passes, since a pass adds at most one plane.
constexpr int kMaxSlides = 4;
// Shorter moves count as none, which also keeps sweep from normalising a direction of almost zero
// length.
constexpr float kMinMove = 1e-5f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Bodies without contact response, such as sensors, do not block. Both objects are asked, because
// either may hold the exclusion. The mover's own body lies where its sweeps start and would
// otherwise stop every one of them.
bool blocks(const btCollisionObject* self, const btCollisionObject* other) {
  return other != self && other->hasContactResponse() && self->checkCollideWith(other) &&
         other->checkCollideWith(self);
}

// Closest blocking surface along a capsule sweep. Surfaces the capsule is moving away from or
// along are skipped: a sweep that starts touching a wall must still be able to leave it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestConvexResultCallback(from, to), self(self), dir((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestConvexResultCallback::needsCollision(proxy) &&
           blocks(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    const btVector3 n =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Returning the present fraction leaves the closest hit as it was. Walking level over a floor
    // gives a dot product of 0, above -0.001, so the floor underfoot does not stop the walk.
    if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  const btCollisionObject* self;
  btVector3 dir;
};

// Deepest static or kinematic surface the capsule overlaps, as a push out of it.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  explicit PenetrationCallback(const btCollisionObject* self) : self(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Dynamic bodies are pushed by the mover in the step, not the other way round.
    return ContactResultCallback::needsCollision(proxy) && blocks(self, other) &&
           other->isStaticOrKinematicObject();
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Overlap is a negative distance, so lower means deeper: after -0.03, a point at -0.01 changes
    // nothing.
    const float d = cp.getDistance();
    if (d < depth) {
      depth = d;
      // Bullet's normal points from the second object towards the first.
      push = toGlm(a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
    }
    return 0;
  }

  const btCollisionObject* self;
  float depth = -1e-4f;  // ignore touching, only real overlap
  glm::vec3 push{0.0f};
};

}  // namespace

CharacterMover::CharacterMover(PhysicsWorld& world, const MoverDesc& desc)
    : world_(world), desc_(desc), position_(desc.position) {
  // Checked before the body is added, so a refused mover leaves nothing in the world.
  if (desc.radius <= 0.0f || desc.height < 2.0f * desc.radius)
    throw std::invalid_argument("mover needs a positive radius and height >= 2 radius");
  desc_.skinWidth = std::max(desc.skinWidth, 0.001f);
  setSlopeLimit(desc.slopeLimit);
  // Bullet's capsule height runs between the cap centres: radius 0.4 and height 1.8 give 1.8 - 0.8
  // = 1.0.
  shape_ = std::make_unique<btCapsuleShape>(desc.radius, desc.height - 2.0f * desc.radius);
  BodyDesc body;
  body.shape = ShapeDesc::capsule(desc.radius, desc.height);
  body.kind = BodyKind::Kinematic;
  body.position = desc.position;
  body.userId = desc.userId;
  body.layer = desc.layer;
  body.mask = desc.mask;
  body.friction = 0.0f;
  body_ = world_.addBody(body);
}

CharacterMover::~CharacterMover() {
  world_.removeBody(body_);
}

glm::vec3 CharacterMover::footPosition() const {
  return position_ - kUp * (0.5f * desc_.height);
}

void CharacterMover::setPosition(glm::vec3 position) {
  position_ = position;
  grounded_ = false;
  world_.setTransform(body_, Pose{position_}, true);
}

void CharacterMover::setSlopeLimit(float degrees) {
  // walkable compares a normal's y with this cosine: a limit of 45 degrees gives about 0.7071,
  // less the tolerance 0.7070.
  desc_.slopeLimit = std::clamp(degrees, 0.0f, 90.0f);
  // A hair of tolerance so that a floor tilted exactly at the limit still counts as ground.
  minGroundDot_ = std::cos(glm::radians(desc_.slopeLimit)) - 1e-4f;
}

namespace {
// Back to a fresh result, keeping the contact list's space.
void reset(MoveResult& r) {
  // A cleared vector keeps its capacity, so moving it out and back spares an allocation on later
  // moves.
  std::vector<MoverContact> contacts = std::move(r.contacts);
  contacts.clear();
  r = MoveResult{};
  r.contacts = std::move(contacts);
}
}  // namespace

const MoveResult& CharacterMover::move(glm::vec3 displacement) {
  MoveResult& out = result_;
  reset(out);
  const bool wasGrounded = grounded_;
  const glm::vec3 origin = position_;
  // Overlaps are resolved first, so that the sweeps below start outside the surfaces they test.
  glm::vec3 pos = recoverFromPenetration(position_);

  const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
  const float hLength = glm::length(horizontal);
  if (hLength > kMinMove) {
    bool blocked = false;
    glm::vec3 plain = slide(pos, horizontal, Stage::Horizontal, out, blocked);
    // Only a mover that stood on the ground may step; in the air, a ledge stays a wall.
    if (blocked && wasGrounded && desc_.stepOffset > 0.0f) {
      MoveResult& stepped = stepped_;
      reset(stepped);
      bool ok = false;
      const glm::vec3 up = stepUp(pos, horizontal, stepped, ok);
      const glm::vec3 dir = horizontal / hLength;
      // The step counts only if it gets further along the wanted direction. If the plain slide
      // gains 0.02 and the step 0.10, the step wins, and its contacts and flags replace those of
      // the slide.
      if (ok && glm::dot(up - pos, dir) > glm::dot(plain - pos, dir) + 1e-4f) {
        plain = up;
        std::swap(out, stepped);  // both keep a buffer
      }
    }
    pos = plain;
  }

  if (std::abs(displacement.y) > kMinMove) {
    bool blocked = false;
    pos = slide(pos, glm::vec3(0.0f, displacement.y, 0.0f), Stage::Vertical, out, blocked);
  }

  // Keep to the ground when walking down a slope or off a low step, instead of skipping
  // through the air with only a frame's worth of gravity.
  if (!out.grounded && wasGrounded && displacement.y <= 0.0f) {
    // Walking 0.1 under a 45 degree limit with a step of 0.3 gives a reach of 0.3 + 0.1 * 1 = 0.4.
    // The angle is capped at 80 because the tangent grows without bound towards 90. Upward moves
    // do not come here, or a jump would be pulled back to the floor.
    const float reach =
        desc_.stepOffset + hLength * std::tan(glm::radians(std::min(desc_.slopeLimit, 80.0f)));
    pos = snapDown(pos, reach, out);
  }

  position_ = pos;
  grounded_ = out.grounded;
  // Measured from before the push out of overlaps, so that shift is part of the reported movement.
  out.moved = pos - origin;
  syncBody();
  return out;
}

// Moves the upright capsule along a unit direction and returns the nearest blocking hit, or
// nothing when the way is clear or the length is below kMinMove. The position itself is not
// changed.
std::optional<CharacterMover::Hit> CharacterMover::sweep(glm::vec3 from, glm::vec3 dir,
                                                         float length) const {
  if (length < kMinMove) return std::nullopt;
  const btCollisionObject* self = world_.bulletBody(body_);
  const btTransform a(btQuaternion::getIdentity(), toBt(from));
  const btTransform b(btQuaternion::getIdentity(), toBt(from + dir * length));
  SweepCallback cb(a.getOrigin(), b.getOrigin(), self);
  // The same layer and mask as the body was created with, so sweeps and body meet the same things.
  cb.m_collisionFilterGroup = static_cast<int>(desc_.layer);
  cb.m_collisionFilterMask = static_cast<int>(desc_.mask);
  world_.bulletWorld().convexSweepTest(shape_.get(), a, b, cb);
  if (!cb.hasHit()) return std::nullopt;
  // Bullet reports a fraction of the sweep: 0.25 of a length of 0.4 is a distance of 0.1.
  Hit hit{cb.m_closestHitFraction * length, toGlm(cb.m_hitPointWorld),
          glm::normalize(toGlm(cb.m_hitNormalWorld)), BodyId::None, 0};
  if (const BodyTag* tag = tagOf(cb.m_hitCollisionObject)) {
    hit.body = tag->id;
    hit.userId = tag->userId;
  }
  return hit;
}

// Each pass travels to the nearest surface, then turns what is left of the move along it. Movement
// still left after kMaxSlides passes is dropped. Contacts and flags are added to out, and blocked
// is set only by a surface too steep to walk on in the horizontal stage.
glm::vec3 CharacterMover::slide(glm::vec3 pos, glm::vec3 displacement, Stage stage, MoveResult& out,
                                bool& blocked) const {
  const float skin = desc_.skinWidth;
  glm::vec3 remaining = displacement;
  std::array<glm::vec3, kMaxSlides> planes{};
  int planeCount = 0;
  for (int i = 0; i < kMaxSlides; ++i) {
    const float length = glm::length(remaining);
    if (length < kMinMove) break;
    const glm::vec3 dir = remaining / length;
    // Looks one skin width further than the move, so that a surface just past its end still keeps
    // its gap.
    const std::optional<Hit> hit = sweep(pos, dir, length + skin);
    if (!hit) {
      pos += remaining;
      break;
    }
    // Stop short so the gap to the surface, measured along its normal, is the skin width.
    const float facing = std::max(glm::dot(-dir, hit->normal), 0.1f);
    // Head on, a hit at 0.10 with a skin of 0.02 allows 0.08 of travel. With a facing of 0.5 it
    // stops 0.04 short along the path, which is 0.02 along the normal. The lower bound of 0.1 on
    // facing limits this to ten skin widths at grazing angles.
    const float travel = std::clamp(hit->distance - skin / facing, 0.0f, length);
    pos += dir * travel;
    record(*hit, dir, length, out);

    glm::vec3 n = hit->normal;
    const bool ground = walkable(n);
    if (ground) {
      out.grounded = true;
    } else if (n.y < 0.0f && hit->point.y > pos.y) {
      out.hitAbove = true;
    } else {
      out.hitSides = true;
    }
    if (stage == Stage::Vertical && ground && dir.y < 0.0f) break;  // landed; no sliding down
    if (stage == Stage::Horizontal && !ground) {
      // Too steep to climb: treat it as an upright wall so walking into it gains no height.
      blocked = true;
      const glm::vec3 flat(n.x, 0.0f, n.z);
      if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
    }

    const glm::vec3 leftover = dir * (length - travel);
    // Takes away the part going into the surface: a leftover of (0.3, 0, 0.4) against normal (-1,
    // 0, 0) becomes (0, 0, 0.4).
    remaining = leftover - glm::dot(leftover, n) * n;
    for (int p = 0; p < planeCount; ++p) {
      if (glm::dot(remaining, planes[p]) >= -1e-5f) continue;
      // Sliding off this plane runs into an earlier one: follow the crease between them.
      glm::vec3 crease = glm::cross(planes[p], n);
      const float creaseLength = glm::length(crease);
      // Two upright walls meet in a vertical crease, along which a level leftover has no part, so
      // the mover stops in the corner. Nearly parallel planes give no usable crease and also end
      // the slide.
      remaining = creaseLength < 1e-4f
                      ? glm::vec3(0.0f)
                      : (crease / creaseLength) * glm::dot(crease / creaseLength, leftover);
      break;
    }
    planes[planeCount++] = n;
    // Never turn back against the requested move; that is how corners start to jitter.
    if (glm::dot(remaining, displacement) <= 0.0f) break;
  }
  return pos;
}

// Goes up, across and down again. Every failure returns start with ok false; out may already hold
// contacts by then, so the caller must discard it.
glm::vec3 CharacterMover::stepUp(glm::vec3 start, glm::vec3 horizontal, MoveResult& out,
                                 bool& ok) const {
  ok = false;
  const float skin = desc_.skinWidth;
  const std::optional<Hit> ceiling = sweep(start, kUp, desc_.stepOffset + skin);
  // Under a low ceiling the rise is shortened: a hit at 0.17 with a skin of 0.02 leaves 0.15.
  const float rise = ceiling ? std::max(0.0f, ceiling->distance - skin) : desc_.stepOffset;
  if (rise < 1e-3f) return start;
  bool blocked = false;
  glm::vec3 pos = slide(start + kUp * rise, horizontal, Stage::Horizontal, out, blocked);
  const std::optional<Hit> floor = sweep(pos, -kUp, rise + 2.0f * skin);
  if (!floor || !walkable(floor->normal)) return start;
  pos.y -= std::max(0.0f, floor->distance - skin);
  // The raised slide can itself climb a walkable slope, so the total gain is checked again: at
  // most 0.32 with a step of 0.3 and a skin of 0.02.
  if (pos.y - start.y > desc_.stepOffset + skin) return start;
  record(*floor, -kUp, rise + 2.0f * skin, out);
  out.grounded = true;
  ok = true;
  return pos;
}

// With no floor in reach, or one too steep, the position and out stay untouched and the mover is
// airborne. Otherwise it ends one skin width above the floor: a hit at 0.12 lowers it by 0.10.
glm::vec3 CharacterMover::snapDown(glm::vec3 pos, float distance, MoveResult& out) const {
  const std::optional<Hit> floor = sweep(pos, -kUp, distance + desc_.skinWidth);
  if (!floor || !walkable(floor->normal)) return pos;
  record(*floor, -kUp, distance, out);
  out.grounded = true;
  return pos - kUp * std::max(0.0f, floor->distance - desc_.skinWidth);
}

glm::vec3 CharacterMover::recoverFromPenetration(glm::vec3 pos) const {
  btRigidBody* self = world_.bulletBody(body_);
  // Leaving one surface may push the capsule into another, so the deepest overlap is sought again,
  // up to four times.
  for (int i = 0; i < 4; ++i) {
    // contactTest looks at the body where it stands, so the body must be moved to each trial
    // position; syncBody puts it at the final one when the move ends.
    self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
    PenetrationCallback cb(self);
    cb.m_collisionFilterGroup = static_cast<int>(desc_.layer);
    cb.m_collisionFilterMask = static_cast<int>(desc_.mask);
    world_.bulletWorld().contactTest(self, cb);
    if (cb.push == glm::vec3(0.0f)) break;
    // Half a skin is added to clear the surface: a depth of -0.03 with a skin of 0.02 moves it by
    // 0.04.
    pos += cb.push * (-cb.depth + 0.5f * desc_.skinWidth);
  }
  return pos;
}

void CharacterMover::record(const Hit& hit, glm::vec3 dir, float length, MoveResult& out) const {
  out.contacts.push_back(MoverContact{hit.body, hit.userId, hit.point, hit.normal, dir, length});
}

void CharacterMover::syncBody() {
  world_.setTransform(body_, Pose{position_}, false);
}

}  // namespace kb
