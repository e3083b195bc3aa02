/*
 * Turns two angles, x for yaw and y for pitch, into a spot on a sphere round the target. Interface
 * events start and stop the shared drag flag, while lateUpdate reads the actual movement from the
 * input, or adds the idle turn when nothing is dragged, then limits the pitch and calls place. A
 * release that moved far enough in both axes starts a repeating timer that ends the drag.
 */
#include "cameras/rg_rotate_around.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/app_services.h"

namespace kb {

float RG_RotateAround::ClampAngle(float angle, float min, float max) {
  // At most one turn is added or taken off: -370 becomes -10, but -800 becomes -440 and ends at
  // min.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

bool RG_RotateAround::mobile() const {
  const RuntimePlatform p = engine().service<AppServices>().platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhone;
}

bool RG_RotateAround::twoFingers() const {
  return mobile() && engine().service<Input>().touchCount() >= 2;
}

glm::vec3 RG_RotateAround::pointerPosition() const {
  const Input& input = engine().service<Input>();
  if (mobile()) {
    if (input.touches().empty()) return glm::vec3(0.0f);
    return glm::vec3(input.touches().front().position, 0.0f);
  }
  return glm::vec3(input.pointerPosition(), 0.0f);
}

void RG_RotateAround::place() {
  rotation = quatFromEuler({y, x, 0.0f});
  // The arm points back along the rotated forward axis, which makes the camera face the target.
  position = rotation * glm::vec3(0.0f, 0.0f, -distance) + target->transform().position();
  transform().setRotation(rotation);
  transform().setPosition(position);
}

void RG_RotateAround::onStart() {
  isDrag = false;
  const glm::vec3 e = transform().eulerAngles();
  // The names cross over: x is the turn about the Y axis, y the turn about the X axis.
  x = e.y;
  y = e.x;
  // The angles kept here set the orientation, so physics must not turn the body as well.
  if (auto* body = gameObject().getComponent<Rigidbody>()) body->freezeRotation = true;
  if (target) place();
}

void RG_RotateAround::update() {
  if (twoFingers()) isDrag = false;
}

void RG_RotateAround::onInterfaceEvent(InterfaceEvent& event) {
  if (twoFingers()) isDrag = false;
  switch (event.kind) {
    case InterfaceEvent::Kind::Press:
      mouseDownPosition = pointerPosition();
      break;
    case InterfaceEvent::Kind::Drag:
      // Stops the timer of an earlier release, which would otherwise clear isDrag in the middle of
      // this drag.
      cancelInvoke("StartCounting");
      counter = 0.0f;
      isDrag = true;
      break;
    case InterfaceEvent::Kind::Release:
      mouseUpPosition = pointerPosition();
      xMouseMoved = std::abs(mouseUpPosition.x - mouseDownPosition.x);
      yMouseMoved = std::abs(mouseUpPosition.y - mouseDownPosition.y);
      // Both axes must reach 5: a move of 40 across and 2 up ends the drag at once.
      if (xMouseMoved >= 5.0f && yMouseMoved >= 5.0f)
        invokeRepeating("StartCounting", 0.02f, 0.02f);
      else
        isDrag = false;
      break;
  }
}

void RG_RotateAround::StartCounting() {
  counter += time().deltaTime;
  if (counter > 0.01f) isDrag = false;
}

void RG_RotateAround::lateUpdate() {
  if (!target) return;
  const Input& input = engine().service<Input>();
  if (isDrag) {
    if (mobile()) {
      if (!input.touches().empty()) {
        const glm::vec2 d = input.touches().front().deltaPosition;
        x += d.x * xSpeed * 0.008f;
        y -= d.y * ySpeed * 0.008f;
      }
    } else {
      // The axis is already a movement, so it is not multiplied by deltaTime; at the default
      // xSpeed one unit turns 250 * 0.02 = 5 degrees.
      x += input.getAxis("Mouse X") * xSpeed * 0.02f;
      y -= input.getAxis("Mouse Y") * ySpeed * 0.02f;
    }
  } else {
    // With rotationSpeed 2 and the default xSpeed this gives 10 degrees a second.
    x += rotationSpeed * time().deltaTime * xSpeed * 0.02f;
  }
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  place();
}

KB_COMPONENT(RG_RotateAround) {
  t.field("target", &RG_RotateAround::target)
      .field("distance", &RG_RotateAround::distance)
      .field("xSpeed", &RG_RotateAround::xSpeed)
      .field("ySpeed", &RG_RotateAround::ySpeed)
      .field("yMinLimit", &RG_RotateAround::yMinLimit)
      .field("yMaxLimit", &RG_RotateAround::yMaxLimit)
      .field("rotationSpeed", &RG_RotateAround::rotationSpeed)
      .op("StartCounting", &RG_RotateAround::StartCounting);
}

}  // namespace kb
