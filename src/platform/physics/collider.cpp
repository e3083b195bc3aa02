/*
 * Gives a scene object a body in the physics world and keeps the two placements in step. Enabling
 * goes through rebuild, which drops the old body, describes a new one from the collider, its scale
 * and its rigidbody, and registers it under a fresh user id. From then on a static or kinematic
 * body follows the object, through a sync queued by a placement change and run before the next
 * step. A dynamic body leads instead, and its pose after the step is written to the object.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace kb {

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject().getComponent<Rigidbody>();
}

glm::vec3 Collider::transformScale() const {
  return transform().lossyScale();
}

void Collider::onEnable() {
  rebuild();
}

// Also the first step of rebuild, so it has to work when no body was ever made.
void Collider::onDisable() {
  stopListening();
  if (system_ && body_ != BodyId::None) {
    system_->world().removeBody(body_);
    system_->forgetBody(userId_);
  }
  body_ = BodyId::None;
  userId_ = 0;
}

void Collider::rebuild() {
  onDisable();
  if (!isActiveAndEnabled()) return;
  system_ = &engine().service<PhysicsSystem>();
  const glm::vec3 scale = glm::abs(transform().lossyScale());
  BodyDesc d;
  d.shape = shape(scale);
  d.shapeOffset = center * scale;
  d.position = transform().position();
  d.rotation = transform().rotation();
  d.trigger = isTrigger;
  d.friction = friction;
  d.restitution = bounciness;
  // A disabled rigidbody counts as none, and the description keeps its default kind and mass.
  if (Rigidbody* rb = attachedRigidbody(); rb && rb->isActiveAndEnabled()) {
    d.kind = rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    d.mass = std::max(rb->mass, 0.001f);
    d.linearDamping = glm::clamp(rb->drag, 0.0f, 1.0f);
    d.angularDamping = glm::clamp(rb->angularDrag, 0.0f, 1.0f);
    d.freezeRotation = rb->freezeRotation ? glm::bvec3(true) : rb->freezeRotationAxes;
  }
  userId_ = system_->nextUserId();
  d.userId = userId_;
  try {
    body_ = system_->world().addBody(d);
  } catch (const std::exception& e) {
    log().error(gameObject().path() + ": collider left out of the physics world: " + e.what());
    // body_ is still None here, so the collider stays unregistered and later syncs return early.
    userId_ = 0;
    return;
  }
  // Must be set before registerBody, which reads bodyKind() to decide whether steps write this
  // body's pose back.
  kind_ = d.kind;
  system_->registerBody(userId_, *this);
  lastPosition_ = d.position;
  lastRotation_ = d.rotation;
  // Code places static and kinematic bodies through the placement; dynamic bodies place it.
  if (kind_ != BodyKind::Dynamic) {
    transform().addListener(*this);
    listening_ = true;
  }
}

void Collider::placementChanged() {
  // Several moves between two steps queue the collider once; the sync reads only the final pose.
  if (queued_ || !system_) return;
  queued_ = true;
  system_->queueSync(*this);
}

void Collider::stopListening() {
  if (listening_) transform().removeListener(*this);
  listening_ = false;
  // The system queues plain pointers, so a collider that leaves must take itself out.
  if (queued_ && system_) system_->unqueueSync(*this);
  queued_ = false;
}

void Collider::syncFromTransform() {
  queued_ = false;
  if (!system_ || body_ == BodyId::None) return;
  // Reading the pose also tells the placement to report its next change.
  const glm::vec3 p = transform().position();
  const glm::quat r = transform().rotation();
  if (p == lastPosition_ && r == lastRotation_) return;
  lastPosition_ = p;
  lastRotation_ = r;
  if (kind_ != BodyKind::Dynamic) system_->world().setTransform(body_, {p, r});
}

void Collider::syncToTransform(const Pose& pose) {
  transform().setPosition(pose.position);
  transform().setRotation(pose.rotation);
  // Reads the placement back instead of keeping the pose, so later comparisons use what the
  // transform really returns.
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
}

ShapeDesc BoxCollider::shape(glm::vec3 scale) const {
  // The shape takes half extents: a size of 2 at scale 3 gives 3.
  return ShapeDesc::box(glm::abs(size * scale) * 0.5f);
}

ShapeDesc SphereCollider::shape(glm::vec3 scale) const {
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
  return ShapeDesc::sphere(radius * std::max({scale.x, scale.y, scale.z}));
}

ShapeDesc CapsuleCollider::shape(glm::vec3 scale) const {
  const float r = radius * std::max(scale.x, scale.z);
  // Height never drops below two radii: radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5
  // and height 3.
  return ShapeDesc::capsule(r, std::max(height * scale.y, 2 * r));
}

ShapeDesc MeshCollider::shape(glm::vec3 scale) const {
  std::vector<glm::vec3> v;
  v.reserve(vertices.size());
  for (auto& p : vertices) v.push_back(p * scale);
  std::vector<std::uint32_t> i(triangles.begin(), triangles.end());
  return ShapeDesc::mesh(std::move(v), std::move(i));
}

KB_COMPONENT(Collider) {
  t.field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("friction", &Collider::friction)
      .field("bounciness", &Collider::bounciness);
}
KB_COMPONENT(BoxCollider) {
  t.base<Collider>().field("size", &BoxCollider::size, fieldcheck::length());
}
KB_COMPONENT(SphereCollider) {
  t.base<Collider>().field("radius", &SphereCollider::radius, fieldcheck::length());
}
KB_COMPONENT(CapsuleCollider) {
  t.base<Collider>()
      .field("radius", &CapsuleCollider::radius, fieldcheck::length())
      .field("height", &CapsuleCollider::height, fieldcheck::length());
}
KB_COMPONENT(MeshCollider) {
  t.base<Collider>()
      .field("vertices", &MeshCollider::vertices)
      .field("triangles", &MeshCollider::triangles);
}

}  // namespace kb
