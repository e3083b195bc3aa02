#include "platform/physics/physics_system.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace kb {

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::registerBody(std::uint64_t userId, Component& owner) { owners_[userId] = owner.weak_from_this(); }

void PhysicsSystem::forgetBody(std::uint64_t userId) { owners_.erase(userId); }

Component* PhysicsSystem::componentOf(std::uint64_t userId) const {
  auto it = owners_.find(userId);
  if (it == owners_.end()) return nullptr;
  return it->second.lock().get();
}

void PhysicsSystem::physicsStep(Engine&, float dt) {
  // Bodies follow objects that were moved by code (static and kinematic), then the world
  // steps, then dynamic bodies move their objects.
  std::vector<std::shared_ptr<Component>> owners;
  owners.reserve(owners_.size());
  for (auto& [id, w] : owners_)
    if (auto c = w.lock()) owners.push_back(c);
  for (auto& c : owners)
    if (auto* col = dynamic_cast<Collider*>(c.get())) col->syncFromTransform();
  world_->step(dt);
  for (auto& c : owners) {
    auto* col = dynamic_cast<Collider*>(c.get());
    if (!col || !world_->hasBody(col->body()) || world_->kind(col->body()) != BodyKind::Dynamic) continue;
    const Pose p = world_->getTransform(col->body());
    col->transform().setPosition(p.position);
    col->transform().setRotation(p.rotation);
    col->syncFromTransform();  // remember the pose, so it is not pushed back next step
  }
  const auto events = world_->newContacts();  // a hook may add or remove bodies
  for (const auto& e : events) dispatch(e);
}

namespace {
void deliver(Component& self, Component& other, const ContactEvent& e, bool selfIsA) {
  GameObject& target = self.gameObject();
  Contact c;
  c.otherObject = Ref<GameObject>(&other.gameObject());
  c.otherCollider = Ref<Component>(&other);
  c.otherTag = other.gameObject().tag;
  c.point = e.point;
  c.normal = selfIsA ? e.normal : -e.normal;
  c.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
  auto comps = target.components();
  for (auto& comp : comps) {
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
