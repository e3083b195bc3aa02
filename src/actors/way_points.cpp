/*
 * Three movers that work on their own, each through the engine's callbacks. The first turns at
 * once to its point and goes forward along its own z axis every frame. The second does so on
 * physics steps with a gradual turn, and disables itself at the last point. The third leaves the
 * transform alone and pushes a rigid body.
 */
#include "actors/way_points.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/physics/rigidbody.h"

using namespace kb;

void WayPoints::onStart() {
  // The list is rebuilt from the root's children in their order. Without a root it stays empty and
  // update() does nothing.
  wayPoints.clear();
  if (!wayPointsRoot) return;
  for (std::size_t i = 0; i < wayPointsRoot->childCount(); ++i) wayPoints.emplace_back(wayPointsRoot->child(i));
  if (wayPointIndex < 0 || wayPointIndex >= static_cast<int>(wayPoints.size())) wayPointIndex = 0;
}

void WayPoints::update() {
  const int n = static_cast<int>(wayPoints.size());
  if (n == 0 || !wayPoints[wayPointIndex]) return;
  auto& t = transform();
  // The test is strict, so with Stop at 0 even standing exactly on the point is no arrival. With
  // three points the index runs 0, 1, 2, 0.
  if (glm::distance(t.position(), wayPoints[wayPointIndex]->transform().position()) < Stop)
    wayPointIndex = wayPointIndex < n - 1 ? wayPointIndex + 1 : 0;
  if (!wayPoints[wayPointIndex]) return;
  // Facing the point has to come first, because the move that follows goes along the object's own
  // forward axis.
  t.lookAt(wayPoints[wayPointIndex]->transform().position());
  t.translate({0, 0, speed * time().deltaTime});
}

void moveToPoint::onStart() {
  Index = 0;
  isReached = false;
}

void moveToPoint::fixedUpdate() {
  const int n = static_cast<int>(WayPoint.size());
  if (n == 0 || Index >= n || !WayPoint[Index]) return;
  auto& t = transform();
  const float dt = time().deltaTime;
  const glm::vec3 target = WayPoint[Index]->transform().position();
  if (glm::distance(t.position(), target) < Stop) {
    if (isReached) return;
    if (Index < n - 1) {
      ++Index;
    } else {
      isReached = true;
      log().plain("WayPoint Reached");
      log().plain("Closing");
      setEnabled(false);
      return;
    }
  } else {
    if (isReached) return;
    t.translate({0, 0, speed * dt});
  }
  // Index may just have advanced, so the target is read again and the turn already aims at the new
  // point.
  const glm::vec3 to = WayPoint[Index]->transform().position() - t.position();
  // A zero vector gives no direction to look in.
  if (glm::length(to) < 1e-6f) return;
  const glm::quat wanted = lookRotation(to);
  glm::quat from = t.rotation();
  // A quaternion and its negative are the same rotation, but glm::mix would take the long arc
  // between them when their dot product is negative.
  if (glm::dot(from, wanted) < 0) from = -from;  // blend the short way
  // A step of 0.02 s covers 0.06 of the remaining turn; the cap keeps steps longer than a third of
  // a second from overshooting.
  t.setRotation(glm::normalize(glm::mix(from, wanted, std::min(1.0f, 3.0f * dt))));
}

void MoveTowards::onStart() { Rb = gameObject().getComponent<Rigidbody>(); }

void MoveTowards::update() {
  if (!Rb || !mainCamera) return;
  forceDirection = mainCamera->transform().position() - transform().position();
  const float len = glm::length(forceDirection);
  // Guards the division below, which makes the push equally strong at any distance: force 50 with
  // a fixed step of 0.02 gives an impulse of length 1.
  if (len < 1e-9f) return;
  Rb->AddForceImpulse(forceDirection / len * force * time().fixedDeltaTime);
}

KB_COMPONENT(WayPoints) {
  t.field("wayPoints", &WayPoints::wayPoints)
      .field("wayPointsRoot", &WayPoints::wayPointsRoot)
      .field("Stop", &WayPoints::Stop)
      .field("wayPointIndex", &WayPoints::wayPointIndex)
      .field("speed", &WayPoints::speed);
}
KB_COMPONENT(moveToPoint) {
  t.field("WayPoint", &moveToPoint::WayPoint)
      .field("Index", &moveToPoint::Index)
      .field("Stop", &moveToPoint::Stop)
      .field("speed", &moveToPoint::speed)
      .field("isReached", &moveToPoint::isReached);
}
KB_COMPONENT(MoveTowards) {
  t.field("forceDirection", &MoveTowards::forceDirection)
      .field("force", &MoveTowards::force)
      .field("mainCamera", &MoveTowards::mainCamera);
}
