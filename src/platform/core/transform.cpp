/*
 * Keeps an object's local position, rotation and scale, and works out its world placement on
 * demand. Local setters store a value and call markMoved, which flags this object and everything
 * below it as stale and tells the listeners. World readers go through refresh, which rebuilds the
 * cached matrix, rotation and scale from the parent's. World setters convert into the parent's
 * frame and end in the local setters, so marking happens in one place.
 */
#include "platform/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace kb {

namespace {
Transform* parentOf(const Transform& t) {
  GameObject* p = t.gameObject().parent();
  return p ? &p->transform() : nullptr;
}
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

glm::quat quatFromEuler(const glm::vec3& deg) {
  // The rightmost factor reaches a vector first: z, then x, then y. eulerFromQuat is derived from
  // this exact order, so the two must change together.
  const glm::vec3 r = glm::radians(deg);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  const glm::vec3 r = q * glm::vec3(1, 0, 0);
  const glm::vec3 u = q * glm::vec3(0, 1, 0);
  // With the order used in quatFromEuler, the rotated forward axis has y = -sin(pitch). The clamp
  // absorbs rounding beyond 1, for which asin would give NaN.
  const float x = std::asin(glm::clamp(-f.y, -1.0f, 1.0f));
  float y, z;
  if (std::abs(f.y) < 0.9999f) {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  } else {
    // Facing straight up or down, yaw and roll turn about the same line and cannot be told apart.
    // Roll is fixed at 0 and yaw carries the whole turn.
    y = std::atan2(-r.z, r.x);
    z = 0.0f;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  // When up is parallel to forward the cross product vanishes, so -z stands in as up. If forward
  // lies along z as well, the next line settles on x.
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1) * -1.0f, f);
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  // The order f, r matters: the reverse would give a mirrored basis, which no quaternion can
  // represent.
  const glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

// Setting a value that is already there changes nothing, so it marks nothing.
void Transform::setLocalPosition(const glm::vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  markMoved();
}

void Transform::setLocalRotation(const glm::quat& r) {
  // The comparison is by component, so q and -q count as different although they are the same
  // rotation.
  if (r == localRotation_) return;
  localRotation_ = r;
  markMoved();
}

void Transform::setLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  markMoved();
}

void Transform::markMoved(bool force) {
  // Only the object where the change starts can end the walk here. Children are marked with force,
  // so their stamps grow and their listeners hear of it even if they were stale already.
  if (stale_ && !force) return;  // already marked, and so is everything below
  stale_ = true;
  ++stamp_;
  for (PlacementListener* l : listeners_) l->placementChanged();
  for (const auto& child : owner_.children()) child->transform().markMoved(true);
}

void Transform::addListener(PlacementListener& listener) {
  // The pointer is not owned: a listener has to be removed before it is destroyed.
  listeners_.push_back(&listener);
}

void Transform::removeListener(PlacementListener& listener) {
  std::erase(listeners_, &listener);
}

void Transform::refresh() const {
  // Parents are not checked here. That is right only because markMoved reaches every descendant of
  // a changed object.
  if (!stale_) return;
  const glm::mat4 local = localMatrix();
  if (const Transform* p = parentOf(*this)) {
    p->refresh();
    world_ = p->world_ * local;
    // Rotation and scale are carried beside the matrix because uneven scale above a turned child
    // shears it, and neither could then be read back plainly.
    worldRotation_ = p->worldRotation_ * localRotation_;
    worldScale_ = p->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ = false;
}

glm::vec3 Transform::position() const {
  refresh();
  return glm::vec3(world_[3]);
}

void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parentOf(*this);
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
  refresh();
  return worldRotation_;
}

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parentOf(*this);
  // World rotation is parent * local, so the parent's inverse goes on the left. Normalising keeps
  // rounding from building up over repeated turns.
  setLocalRotation(glm::normalize(p ? glm::inverse(p->rotation()) * world : world));
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEuler(d)); }
glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(quatFromEuler(d)); }

glm::vec3 Transform::lossyScale() const {
  refresh();
  return worldScale_;
}

glm::mat4 Transform::localMatrix() const {
  // A point is scaled, then turned, then moved. With scale 2, a quarter turn about y and position
  // (5,0,0), the point (0,0,1) becomes (0,0,2), (2,0,0), then (7,0,0).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldMatrix() const {
  refresh();
  return world_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  // Needs an invertible matrix, so no scale component here or in a parent may be 0. setPosition
  // depends on this through the parent.
  return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::translate(const glm::vec3& delta, Space space) {
  // A Self delta is turned but not scaled, so its length stays in world units.
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
  if (glm::length(axis) < 1e-9f) return;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(glm::normalize(localRotation_ * turn));
  else
    setRotation(turn * rotation());
}

void Transform::rotateEuler(const glm::vec3& degrees, Space space) {
  const glm::quat turn = quatFromEuler(degrees);
  if (space == Space::Self)
    setLocalRotation(glm::normalize(localRotation_ * turn));
  else
    setRotation(turn * rotation());
}

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldPoint - position();
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

}  // namespace kb
