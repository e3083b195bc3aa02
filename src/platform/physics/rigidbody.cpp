/*
 * Passes a body's settings and motion calls on to the colliders of the same object, which own the
 * actual bodies in the physics world. Enabling or disabling rebuilds those colliders; impulses and
 * velocities look up a collider with a body on each call, and without one they do nothing or read
 * as zero.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace kb {

// Colliders build their bodies from the Rigidbody they find, so a change of the body rebuilds them.
void Rigidbody::rebuildColliders() {
  for (auto* c : gameObject().getComponents<Collider>())
    if (c->isActiveAndEnabled()) c->rebuild();
}

void Rigidbody::onEnable() { rebuildColliders(); }
void Rigidbody::onDisable() {
  // If the whole object is going inactive, no new bodies are wanted; only switching off this
  // component alone needs the rebuild.
  if (gameObject().activeInHierarchy()) rebuildColliders();
}

Collider* Rigidbody::collider() const {
  for (auto* c : gameObject().getComponents<Collider>())
    if (c->body() != BodyId::None) return c;
  return nullptr;
}

void Rigidbody::AddForceImpulse(glm::vec3 impulse) {
  // The world ignores this for bodies that are not dynamic, so a kinematic one stays unaffected.
  if (Collider* c = collider()) engine().service<PhysicsSystem>().world().applyImpulse(c->body(), impulse);
}

glm::vec3 Rigidbody::velocity() const {
  Collider* c = collider();
  return c ? engine().service<PhysicsSystem>().world().getLinearVelocity(c->body()) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(glm::vec3 v) {
  if (Collider* c = collider()) engine().service<PhysicsSystem>().world().setLinearVelocity(c->body(), v);
}

KB_COMPONENT(Rigidbody) {
  t.movingBody()
      .field("mass", &Rigidbody::mass, fieldcheck::positive())
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("drag", &Rigidbody::drag, fieldcheck::notNegative())
      .field("angularDrag", &Rigidbody::angularDrag, fieldcheck::notNegative())
      .field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace kb
