/*
 * Turns the raw input axes into a walking, jumping and sliding velocity and moves the
 * CharacterController by it. Input is read only on the ground; in the air the last velocity
 * carries on while gravity bends it down. Contacts tagged "Wall" store a normal that later updates
 * turn into a slide.
 */
#include "player/controller.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"

using namespace kb;

void Controller::onStart() { con = gameObject().getComponent<CharacterController>(); }

void Controller::update() {
  if (!con) return;
  const float dt = time().deltaTime;
  if (con->isGrounded()) {
    auto& input = engine().service<Input>();
    const glm::vec3 dir(input.getAxisRaw("Horizontal"), 0.0f, input.getAxisRaw("Vertical"));
    // Normalised so that diagonals are no faster: axes (1, 0, 1) give about 4.2 each way at
    // moveSpeed 6. Normalising a zero vector would give NaN.
    moveDirection = glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0.0f);
    if (glm::length(moveDirection) > 0.0f) transform().lookAt(transform().position() + moveDirection);
    moveDirection *= moveSpeed;
    // Set after the scaling, so moveSpeed does not affect the jump; 8 against gravity 20 rises
    // about 64 / 40 = 1.6.
    if (input.getButton("Jump")) moveDirection.y = jumpSpeed;
  }
  moveDirection.y -= gravity * dt;

  const glm::vec3 up(0, 1, 0);
  // With no "Wall" touched yet the normal is zero: no angle, and the slide below is zero anyway.
  const float len = glm::length(hitNormal);
  const float angle = len > 0.0f ? glm::degrees(std::acos(glm::clamp(glm::dot(up, hitNormal / len), -1.0f, 1.0f))) : 0.0f;
  isOnSlope = angle > con->slopeLimit;
  // For a unit normal the double cross product points uphill along the surface, as long as the
  // angle's sine; negated, it points downhill. At 60 degrees the slide is about 0.87 * 3 = 2.6.
  const glm::vec3 slide = isOnSlope ? -glm::cross(glm::cross(hitNormal, up), hitNormal) * slideSpeed : glm::vec3(0.0f);
  con->Move((moveDirection + slide) * dt);
}

void Controller::onControllerHit(const Contact& hit) {
  GameObject* other = hit.otherObject.get();
  if (!other || other->tag() != "Wall") return;
  if (other->name == "Step3" && !isHealing && healFX) {
    GameObject* fxPos = gameObject().findChild("FXPos");
    GameObject* made = engine().instantiate(*healFX, fxPos ? fxPos : &gameObject());
    if (!made) return;
    made->transform().setLocalPosition(healFX->transform().localPosition());
    made->transform().setLocalRotation(healFX->transform().localRotation());
    made->setActive(true);
    fx = Ref<GameObject>(made);
    isHealing = true;
    // The string must match the op registered below; until it runs, isHealing keeps further
    // touches from starting a second effect.
    invoke("RemoveHealFX", 1.9f);
  }
  hitNormal = hit.normal;
  hitPoint = hit.point;
}

void Controller::RemoveHealFX() {
  if (fx) engine().destroy(*fx);
  isHealing = false;
}

KB_COMPONENT(Controller) {
  t.field("moveSpeed", &Controller::moveSpeed)
      .field("slideSpeed", &Controller::slideSpeed)
      .field("healFX", &Controller::healFX)
      .field("moveDirection", &Controller::moveDirection)
      .field("isHealing", &Controller::isHealing)
      .field("fx", &Controller::fx)
      .field("isOnSlope", &Controller::isOnSlope)
      .field("hitNormal", &Controller::hitNormal)
      .field("hitPoint", &Controller::hitPoint)
      .op("RemoveHealFX", &Controller::RemoveHealFX);
}
