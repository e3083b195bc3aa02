// Conversions between GLM and Bullet maths types; both use the same axes, nothing is flipped.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_types.h"

namespace kb {

inline btVector3 toBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(const Pose& p) {
  return btTransform(toBt(p.rotation), toBt(p.position));
}

inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline Pose toPose(const btTransform& t) {
  return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

}  // namespace kb
