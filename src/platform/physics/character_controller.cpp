#include "platform/physics/character_controller.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics_system.h"

namespace kb {

void CharacterController::onEnable() {
  system_ = &engine().service<PhysicsSystem>();
  userId_ = system_->nextUserId();
  MoverDesc d;
  d.radius = radius;
  d.height = std::max(height, 2 * radius);
  d.slopeLimit = slopeLimit;
  d.stepOffset = stepOffset;
  d.skinWidth = skinWidth;
  d.position = transform().position() + transform().rotation() * center;
  d.userId = userId_;
  mover_ = std::make_unique<CharacterMover>(system_->world(), d);
  system_->registerBody(userId_, *this);
  grounded_ = false;
}

void CharacterController::onDisable() {
  if (system_) system_->forgetBody(userId_);
  mover_.reset();
}

const MoveResult& CharacterController::Move(glm::vec3 displacement) {
  static const MoveResult kNone;
  if (!mover_) return kNone;
  // Code may have placed the object since the last move (a respawn, a teleport).
  const glm::vec3 expected = transform().position() + transform().rotation() * center;
  if (glm::distance(expected, mover_->position()) > 1e-4f) mover_->setPosition(expected);
  const MoveResult& r = mover_->move(displacement);
  transform().setPosition(mover_->position() - transform().rotation() * center);
  grounded_ = r.grounded;
  const float dt = time().deltaTime;
  velocity_ = dt > 0 ? r.moved / dt : glm::vec3(0.0f);
  // By index and by value: a hook that moves this controller again refills the list.
  for (std::size_t n = 0; n < r.contacts.size(); ++n) {
    const MoverContact mc = r.contacts[n];
    Component* other = system_->componentOf(mc.userId);
    Contact c;
    if (other) {
      c.otherObject = Ref<GameObject>(&other->gameObject());
      c.otherCollider = Ref<Component>(other);
      c.otherTag = other->gameObject().tag();
    }
    c.point = mc.point;
    c.normal = mc.normal;
    c.relativeVelocity = mc.moveDirection * mc.moveLength;
    // By index, holding each: components added by a hook hear from the next contact on, and
    // none are removed before the end of the frame.
    const auto& comps = gameObject().components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
      const std::shared_ptr<Component> comp = comps[i];
      if (comp->isActiveAndEnabled()) comp->onControllerHit(c);
    }
  }
  return r;
}

KB_COMPONENT(CharacterController) {
  t.movingBody()
      .field("radius", &CharacterController::radius, fieldcheck::length())
      .field("height", &CharacterController::height, fieldcheck::length())
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("skinWidth", &CharacterController::skinWidth)
      .field("center", &CharacterController::center);
}

}  // namespace kb
