#include "platform/physics/physics_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace kb {

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::registerBody(std::uint64_t userId, Component& owner) {
  owners_[userId] = owner.weak_from_this();
  // The type is looked at once here, not for every collider in every step.
  auto* col = dynamic_cast<Collider*>(&owner);
  if (!col) return;
  if (col->bodyKind() == BodyKind::Dynamic) moved_.push_back({userId, col});
}

void PhysicsSystem::unqueueSync(Collider& collider) {
  std::erase(pending_, &collider);
}

void PhysicsSystem::forgetBody(std::uint64_t userId) {
  if (owners_.erase(userId) == 0) return;
  std::erase_if(moved_, [&](const Moved& m) { return m.userId == userId; });
}

Component* PhysicsSystem::componentOf(std::uint64_t userId) const {
  auto it = owners_.find(userId);
  if (it == owners_.end()) return nullptr;
  return it->second.lock().get();
}

void PhysicsSystem::physicsStep(Engine& engine, float dt) {
  // Bodies follow objects that were moved by code (static and kinematic; a still one costs
  // nothing), then the world steps, then dynamic bodies move their objects. Nothing here runs
  // game code, so the lists of colliders cannot change under the walks.
  for (Collider* col : pending_) col->syncFromTransform();
  pending_.clear();
  world_->step(dt);
  // A body at rest since before this step has not moved: its object keeps its placement.
  Pose pose;
  bool awake = false;
  for (Moved& m : moved_) {
    if (!world_->readPose(m.collider->body(), pose, awake)) continue;
    if (awake || m.awake) m.collider->syncToTransform(pose);
    m.awake = awake;
  }
  // A hook may add or remove bodies: deliver from a copy that keeps its space.
  events_.assign(world_->newContacts().begin(), world_->newContacts().end());
  // Something happened: bodies met or parted, or bodies came or went before the step.
  if (!events_.empty() || world_->steppedNewBodies()) engine.noteChange();
  for (const auto& e : events_) dispatch(e);
}

namespace {
void deliver(Component& self, Component& other, const ContactEvent& e, bool selfIsA) {
  GameObject& target = self.gameObject();
  Contact c;
  c.otherObject = Ref<GameObject>(&other.gameObject());
  c.otherCollider = Ref<Component>(&other);
  c.otherTag = other.gameObject().tag();
  c.point = e.point;
  c.normal = selfIsA ? e.normal : -e.normal;
  c.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
  // Components added by a hook get contacts from the next step on; none are removed before the
  // end of the frame.
  const std::size_t n = target.components().size();
  for (std::size_t i = 0; i < n && i < target.components().size(); ++i) {
    const std::shared_ptr<Component> comp = target.components()[i];
    if (!comp->isActiveAndEnabled()) continue;
    if (e.kind == ContactKind::Trigger)
      comp->onTriggerEnter(c);
    else
      comp->onCollisionEnter(c);
  }
}
}  // namespace

void PhysicsSystem::dispatch(const ContactEvent& e) {
  auto owner = [this](std::uint64_t id) {
    auto it = owners_.find(id);
    return it == owners_.end() ? nullptr : it->second.lock();
  };
  auto a = owner(e.userA);
  auto b = owner(e.userB);
  if (!a || !b) return;
  if (a->gameObject().activeInHierarchy()) deliver(*a, *b, e, true);
  if (b->gameObject().activeInHierarchy() && a->gameObject().activeInHierarchy()) deliver(*b, *a, e, false);
}

std::optional<PhysicsHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t mask) const {
  if (glm::length(direction) < 1e-9f) return std::nullopt;
  const auto hit = world_->raycast(origin, origin + glm::normalize(direction) * maxDistance, mask);
  if (!hit) return std::nullopt;
  PhysicsHit out;
  if (Component* c = componentOf(hit->userId)) {
    out.collider = Ref<Component>(c);
    out.object = Ref<GameObject>(&c->gameObject());
  }
  out.point = hit->point;
  out.normal = hit->normal;
  out.distance = hit->distance;
  return out;
}

void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  world_->ignoreCollision(a.body(), b.body(), ignore);
}

}  // namespace kb
