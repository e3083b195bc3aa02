#include "cameras/occlusion.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

namespace {

bool partOf(const GameObject* object, const GameObject* target) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == target) return true;
  return false;
}

// Distance along the ray to the first solid thing that is not the target; maxDistance if none.
float clearDistance(const PhysicsSystem& physics, const GameObject* target, glm::vec3 from,
                    glm::vec3 dir, float maxDistance) {
  float travelled = 0.0f;
  // After four hits on the target the ray counts as clear.
  for (int i = 0; i < 4 && travelled < maxDistance; ++i) {
    const auto hit = physics.raycast(from, dir, maxDistance - travelled);
    if (!hit) return maxDistance;
    if (!target || !partOf(hit->object.get(), target)) return travelled + hit->distance;
    // Through the target's own body and on.
    const float step = hit->distance + 0.05f;
    // The extra 0.05 starts the next ray beyond the surface just hit.
    travelled += step;
    from += dir * step;
  }
  return maxDistance;
}

// The body's roof stands a little above its chassis box.
constexpr float kRoofAboveBox = 0.25f;
// Over the roof, the camera looks down from this high above it.
constexpr float kOverRoof = 6.0f;
// The camera keeps at least this far from the car's body, so the car never fills the view.
constexpr float kClearance = 1.2f;

}  // namespace

KeepOut keepOutOf(const GameObject* target) {
  KeepOut box;
  const CarController* car = target ? target->getComponent<CarController>() : nullptr;
  if (!car) return box;
  box.centre = target->transform().position() + glm::vec3(0.0f, kRoofAboveBox * 0.5f, 0.0f);
  box.rotation = target->transform().rotation();
  box.half = car->size * 0.5f + glm::vec3(0.0f, kRoofAboveBox * 0.5f, 0.0f);
  return box;
}

float exitDistance(const KeepOut& box, glm::vec3 from, glm::vec3 dir, float margin) {
  if (box.half == glm::vec3(0.0f)) return 0.0f;
  const glm::quat toLocal = glm::inverse(box.rotation);
  const glm::vec3 p = toLocal * (from - box.centre);
  const glm::vec3 d = toLocal * dir;
  const glm::vec3 h = box.half + glm::vec3(margin);
  if (glm::any(glm::greaterThan(glm::abs(p), h))) return 0.0f;
  float exit = 1e9f;
  for (int i = 0; i < 3; ++i)
    if (std::abs(d[i]) > 1e-6f) exit = std::min(exit, ((d[i] > 0.0f ? h[i] : -h[i]) - p[i]) / d[i]);
  return exit;
}

glm::vec3 unoccludedPosition(Engine& engine, const GameObject* target, glm::vec3 focus,
                             glm::vec3 wanted, const KeepOut& body, float radius,
                             float minDistance) {
  auto* physics = engine.findService<PhysicsSystem>();
  const glm::vec3 offset = wanted - focus;
  const float length = glm::length(offset);
  if (!physics || length < 1e-4f) return wanted;
  const glm::vec3 dir = offset / length;
  glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0));
  side = glm::length(side) > 1e-4f ? glm::normalize(side) : glm::vec3(1, 0, 0);
  const glm::vec3 up = glm::cross(side, dir);
  const float reach = length + radius;
  float nearest = reach;
  const glm::vec3 starts[5] = {focus, focus + side * radius, focus - side * radius,
                               focus + up * radius, focus - up * radius};
  for (const glm::vec3& start : starts)
    nearest = std::min(nearest, clearDistance(*physics, target, start, dir, reach));
  // A wall low behind a car can leave the watched point clear and still hide the car's body
  // (backed up to it, the camera would look over the wall at nothing): then over the roof.
  if (body.half != glm::vec3(0.0f) && nearest >= reach) {
    const glm::vec3 sight = wanted - body.centre;
    const float far = glm::length(sight);
    if (far > 1e-4f && clearDistance(*physics, target, body.centre, sight / far, far) < far)
      nearest = 0.0f;
  }
  if (nearest >= reach && exitDistance(body, wanted, dir, kClearance) <= 0.0f) return wanted;
  const float distance = std::clamp(nearest - radius, std::min(minDistance, length), length);
  const glm::vec3 pulledIn = focus + dir * distance;
  if (exitDistance(body, pulledIn, dir, kClearance) <= 0.0f) return pulledIn;
  // No room behind the car outside its body: over the roof, as high as a ceiling allows.
  const glm::vec3 sky(0.0f, 1.0f, 0.0f);
  const float roof = body.centre.y + body.half.y - focus.y;
  const float rise = roof + kOverRoof;
  const float above =
      std::min(clearDistance(*physics, target, focus, sky, rise + radius) - radius, rise);
  // A little back along the way it looked, so it looks down at the car rather than straight down.
  glm::vec3 back(dir.x, 0.0f, dir.z);
  back = glm::length(back) > 1e-4f ? glm::normalize(back) * 1.5f : glm::vec3(0.0f);
  return focus + sky * std::max(above, roof + std::min(kClearance, radius)) + back;
}

}  // namespace kb
