#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>

#include "platform/physics/body_tag.h"
#include "platform/physics/bullet_memory.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/pair_filter.h"

namespace kb {

namespace {

// Before main, so no block of Bullet's comes from anywhere else.
[[maybe_unused]] const bool kBulletMemoryInstalled = (installBulletMemory(), true);

// Bullet's pools hold 4096 manifolds and as many algorithms by default, a few megabytes written
// through at start-up; a town has a few dozen pairs in contact, and a full pool falls back on
// the heap.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

// Bullet keeps its lists of manifolds and of bodies in islands as arrays that grow when more
// bodies meet, or take part, than ever before: in the middle of play. They start with room for
// a busy town here instead.
constexpr int kRoomForPairs = 256;
constexpr int kRoomForBodies = 1024;

class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    m_manifoldsPtr.reserve(kRoomForPairs);
  }
};

}  // namespace

struct PhysicsWorld::Bullet {
  Bullet() {
    btUnionFind& islands = world.getSimulationIslandManager()->getUnionFind();
    islands.allocate(kRoomForBodies);
    islands.reset(0);
  }
  btDefaultCollisionConfiguration config{poolSizes()};
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  ContactTracker tracker;
};

// Members are declared in the order Bullet needs them torn down in reverse: the body goes
// first, then its shapes, then the mesh data the shapes point into.
struct PhysicsWorld::Body {
  BodyTag tag;
  std::vector<BodyId> ignoring;  // bodies told to pass through this one
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btCollisionShape> shape;     // the shape as described
  std::unique_ptr<btCompoundShape> offsetter;  // wraps shape when it sits off the origin
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
};

namespace {

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& s, const BodyDesc& desc,
                                            std::vector<btScalar>& vertices,
                                            std::vector<int>& indices,
                                            std::unique_ptr<btTriangleIndexVertexArray>& data) {
  switch (s.type) {
    case ShapeType::Box:
      if (glm::any(glm::lessThanEqual(s.halfExtents, glm::vec3(0.0f))))
        throw std::invalid_argument("box half extents must be positive");
      return std::make_unique<btBoxShape>(toBt(s.halfExtents));
    case ShapeType::Sphere:
      if (s.radius <= 0.0f) throw std::invalid_argument("sphere radius must be positive");
      return std::make_unique<btSphereShape>(s.radius);
    case ShapeType::Capsule:
      if (s.radius <= 0.0f || s.height < 2.0f * s.radius)
        throw std::invalid_argument("capsule needs a positive radius and height >= 2 radius");
      return std::make_unique<btCapsuleShape>(s.radius, s.height - 2.0f * s.radius);
    case ShapeType::Mesh: {
      if (desc.kind != BodyKind::Static)
        throw std::invalid_argument("triangle meshes are for static bodies only");
      if (s.indices.empty() || s.indices.size() % 3 != 0 || s.vertices.empty())
        throw std::invalid_argument("mesh needs vertices and a whole number of triangles");
      for (std::uint32_t i : s.indices) {
        if (i >= s.vertices.size()) throw std::invalid_argument("mesh index out of range");
        indices.push_back(static_cast<int>(i));
      }
      for (const glm::vec3& v : s.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
      data = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(s.vertices.size()), vertices.data(),
          3 * static_cast<int>(sizeof(btScalar)));
      return std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
    }
  }
  throw std::invalid_argument("unknown shape type");
}

}  // namespace

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()) {
  bt_->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Only bodies that may move get their bounds refreshed each step; static ones are refreshed
  // when code places them (setTransform), so a still town costs nothing per step.
  bt_->world.setForceUpdateAllAabbs(false);
  bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& [id, body] : bodies_) bt_->world.removeRigidBody(body->body.get());
  bodies_.clear();
}

BodyId PhysicsWorld::addBody(const BodyDesc& desc) {
  if (desc.kind == BodyKind::Dynamic && !(desc.mass > 0.0f))
    throw std::invalid_argument("a dynamic body needs a positive mass");

  auto b = std::make_unique<Body>();
  b->shape = makeShape(desc.shape, desc, b->meshVertices, b->meshIndices, b->meshData);
  btCollisionShape* used = b->shape.get();
  if (desc.shapeOffset != glm::vec3(0.0f)) {
    b->offsetter = std::make_unique<btCompoundShape>(false, 1);
    b->offsetter->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(desc.shapeOffset)),
                                used);
    used = b->offsetter.get();
  }

  const float mass = desc.kind == BodyKind::Dynamic ? desc.mass : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) used->calculateLocalInertia(mass, inertia);
  const btTransform start = toBt(Pose{desc.position, desc.rotation});
  b->motion = std::make_unique<btDefaultMotionState>(start);
  btRigidBody::btRigidBodyConstructionInfo info(mass, b->motion.get(), used, inertia);
  info.m_friction = desc.friction;
  info.m_restitution = desc.restitution;
  info.m_linearDamping = desc.linearDamping;
  info.m_angularDamping = desc.angularDamping;
  b->body = std::make_unique<btRigidBody>(info);

  btRigidBody& rb = *b->body;
  int flags = rb.getCollisionFlags();
  if (desc.kind == BodyKind::Kinematic) {
    // Not static, or Bullet would never read the motion state to move it.
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  if (desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);
  rb.setAngularFactor(btVector3(desc.freezeRotation.x ? 0.0f : 1.0f,
                                desc.freezeRotation.y ? 0.0f : 1.0f,
                                desc.freezeRotation.z ? 0.0f : 1.0f));

  const BodyId id{nextId_++};
  b->tag = BodyTag{id, desc.userId, desc.kind, desc.trigger};
  rb.setUserPointer(&b->tag);
  rb.setUserIndex(static_cast<int>(id));
  bt_->world.addRigidBody(&rb, static_cast<int>(desc.layer), static_cast<int>(desc.mask));
  if (desc.kind == BodyKind::Kinematic) rb.setActivationState(DISABLE_DEACTIVATION);
  // At rest for good: Bullet then skips its bounds each step. It still meets bodies that are
  // awake, and nothing but a forced activation wakes a static body.
  if (desc.kind == BodyKind::Static) rb.setActivationState(ISLAND_SLEEPING);
  bodies_.emplace(id, std::move(b));
  bodiesChanged_ = true;
  return id;
}

void PhysicsWorld::removeBody(BodyId id) {
  auto it = bodies_.find(id);
  if (it == bodies_.end()) return;
  btRigidBody* rb = it->second->body.get();
  // Other bodies keep a note not to collide with this one; the note must not dangle.
  for (BodyId otherId : it->second->ignoring) {
    if (Body* other = find(otherId)) {
      other->body->setIgnoreCollisionCheck(rb, false);
      std::erase(other->ignoring, id);
    }
  }
  bt_->world.removeRigidBody(rb);
  bt_->tracker.forget(id);
  bodies_.erase(it);
  bodiesChanged_ = true;
}

bool PhysicsWorld::hasBody(BodyId id) const {
  return bodies_.count(id) != 0;
}

std::uint64_t PhysicsWorld::userId(BodyId id) const {
  const Body* b = find(id);
  return b ? b->tag.userId : 0;
}

BodyKind PhysicsWorld::kind(BodyId id) const {
  const Body* b = find(id);
  return b ? b->tag.kind : BodyKind::Static;
}

void PhysicsWorld::setTransform(BodyId id, const Pose& pose, bool teleport) {
  Body* b = find(id);
  if (!b) return;
  btRigidBody& rb = *b->body;
  const btTransform t = toBt(pose);
  b->motion->setWorldTransform(t);
  rb.setWorldTransform(t);
  // A kinematic move keeps the last step's pose as the start of its motion, so Bullet gives
  // it the velocity of the move; a teleport has no motion at all.
  if (teleport || b->tag.kind != BodyKind::Kinematic) rb.setInterpolationWorldTransform(t);
  if (b->tag.kind == BodyKind::Dynamic) rb.activate(true);
  bt_->world.updateSingleAabb(&rb);
}

Pose PhysicsWorld::getTransform(BodyId id) const {
  const Body* b = find(id);
  return b ? toPose(b->body->getWorldTransform()) : Pose{};
}

std::pair<glm::vec3, glm::vec3> PhysicsWorld::bounds(BodyId id) const {
  const Body* b = find(id);
  if (!b) return {glm::vec3(0.0f), glm::vec3(0.0f)};
  btVector3 lo, hi;
  b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), lo, hi);
  return {toGlm(lo), toGlm(hi)};
}

bool PhysicsWorld::readPose(BodyId id, Pose& pose, bool& awake) const {
  const Body* b = find(id);
  if (!b) return false;
  awake = b->body->isActive();
  pose = toPose(b->body->getWorldTransform());
  return true;
}

void PhysicsWorld::applyImpulse(BodyId id, glm::vec3 impulse) {
  Body* b = find(id);
  if (!b || b->tag.kind != BodyKind::Dynamic) return;
  b->body->activate(true);
  b->body->applyCentralImpulse(toBt(impulse));
}

void PhysicsWorld::applyImpulse(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint) {
  Body* b = find(id);
  if (!b || b->tag.kind != BodyKind::Dynamic) return;
  b->body->activate(true);
  b->body->applyImpulse(toBt(impulse), toBt(worldPoint) - b->body->getCenterOfMassPosition());
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
  Body* b = find(id);
  if (!b || b->tag.kind != BodyKind::Dynamic) return;
  b->body->activate(true);
  b->body->setLinearVelocity(toBt(velocity));
}

glm::vec3 PhysicsWorld::getLinearVelocity(BodyId id) const {
  const Body* b = find(id);
  return b ? toGlm(b->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
  Body* b = find(id);
  if (!b || b->tag.kind != BodyKind::Dynamic) return;
  b->body->activate(true);
  b->body->setAngularVelocity(toBt(velocity));
}

glm::vec3 PhysicsWorld::getAngularVelocity(BodyId id) const {
  const Body* b = find(id);
  return b ? toGlm(b->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::ignoreCollision(BodyId a, BodyId b, bool ignore) {
  Body* ba = find(a);
  Body* bb = find(b);
  if (!ba || !bb || ba == bb) return;
  btRigidBody* ra = ba->body.get();
  btRigidBody* rb = bb->body.get();
  ra->setIgnoreCollisionCheck(rb, ignore);
  rb->setIgnoreCollisionCheck(ra, ignore);
  std::erase(ba->ignoring, b);
  std::erase(bb->ignoring, a);
  if (ignore) {
    ba->ignoring.push_back(b);
    bb->ignoring.push_back(a);
  }
  if (ignore) {
    // Drop the existing pair and its manifold, or the solver would keep using stale points.
    bt_->world.getPairCache()->removeOverlappingPair(ra->getBroadphaseHandle(),
                                                     rb->getBroadphaseHandle(), &bt_->dispatcher);
    bt_->tracker.forget(a, b);
  } else {
    // The broadphase only reports pairs as they begin to overlap; re-enter one body so a pair
    // that already overlaps is found again.
    bt_->world.refreshBroadphaseProxy(ra);
    ra->activate(true);
    rb->activate(true);
  }
}

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool hitTriggers)
      : ClosestRayResultCallback(from, to), hitTriggers(hitTriggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return hitTriggers || object->hasContactResponse();
  }
  bool hitTriggers;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 to, std::uint32_t mask,
                                            bool hitTriggers) const {
  if (from == to) return std::nullopt;
  RayCallback cb(toBt(from), toBt(to), hitTriggers);
  // The default ray-versus-convex test drifts by centimetres on large boxes such as a ground.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(mask);
  bt_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  if (!cb.hasHit()) return std::nullopt;
  RayHit hit;
  if (const BodyTag* tag = tagOf(cb.m_collisionObject)) {
    hit.body = tag->id;
    hit.userId = tag->userId;
  }
  hit.point = toGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * glm::length(to - from);
  return hit;
}

std::vector<std::uint64_t> PhysicsWorld::overlapping(glm::vec3 centre, float radius) const {
  btSphereShape ball(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&ball);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    std::vector<std::uint64_t> ids;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      if (p.getDistance() > 0) return 0;
      for (const btCollisionObjectWrapper* w : {a, b}) {
        const btCollisionObject* o = w->getCollisionObject();
        if (!o->hasContactResponse()) continue;  // a trigger
        if (const BodyTag* tag = tagOf(o)) {
          if (std::find(ids.begin(), ids.end(), tag->userId) == ids.end())
            ids.push_back(tag->userId);
        }
      }
      return 0;
    }
  } cb;
  auto& world = const_cast<btDiscreteDynamicsWorld&>(bt_->world);
  world.contactTest(&probe, cb);
  return cb.ids;
}

void PhysicsWorld::step(float dt) {
  if (!(dt > 0.0f)) return;
  btAlignedObjectArray<btRigidBody*>& moving = bt_->world.getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i) {
    if (auto* tag = static_cast<BodyTag*>(moving[i]->getUserPointer())) {
      tag->linearBefore = moving[i]->getLinearVelocity();
      tag->angularBefore = moving[i]->getAngularVelocity();
    }
  }
  steppedNewBodies_ = bodiesChanged_;
  bodiesChanged_ = false;
  bt_->world.stepSimulation(dt, 1, dt);
  bt_->tracker.update(bt_->dispatcher);
}

const std::vector<ContactEvent>& PhysicsWorld::newContacts() const {
  return bt_->tracker.began();
}

const std::vector<ContactEvent>& PhysicsWorld::endedContacts() const {
  return bt_->tracker.ended();
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
  bt_->world.setGravity(toBt(gravity));
  for (auto& [id, body] : bodies_) {
    if (body->tag.kind == BodyKind::Dynamic) {
      body->body->setGravity(toBt(gravity));
      body->body->activate(true);
    }
  }
}

glm::vec3 PhysicsWorld::gravity() const {
  return toGlm(bt_->world.getGravity());
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
  return bt_->world;
}
const btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() const {
  return bt_->world;
}

btRigidBody* PhysicsWorld::bulletBody(BodyId id) const {
  const Body* b = find(id);
  return b ? b->body.get() : nullptr;
}

PhysicsWorld::Body* PhysicsWorld::find(BodyId id) const {
  auto it = bodies_.find(id);
  return it == bodies_.end() ? nullptr : it->second.get();
}

}  // namespace kb
