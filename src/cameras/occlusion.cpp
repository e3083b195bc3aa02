/*
 * Casts five parallel rays from around the watched point towards the wanted position and takes the
 * shortest clear distance. clearDistance carries a ray on through hits on the target, which partOf
 * recognises by climbing the parents.
 */
#include "cameras/occlusion.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_system.h"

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

}  // namespace

glm::vec3 unoccludedPosition(Engine& engine, const GameObject* target, glm::vec3 focus,
                             glm::vec3 wanted, float radius, float minDistance) {
  auto* physics = engine.findService<PhysicsSystem>();
  const glm::vec3 offset = wanted - focus;
  const float length = glm::length(offset);
  if (!physics || length < 1e-4f) return wanted;
  const glm::vec3 dir = offset / length;
  glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0));
  // For a vertical ray the cross product vanishes, so a fixed level axis is used.
  side = glm::length(side) > 1e-4f ? glm::normalize(side) : glm::vec3(1, 0, 0);
  const glm::vec3 up = glm::cross(side, dir);
  const float reach = length + radius;
  float nearest = reach;
  const glm::vec3 starts[5] = {focus, focus + side * radius, focus - side * radius,
                               focus + up * radius, focus - up * radius};
  for (const glm::vec3& start : starts)
    nearest = std::min(nearest, clearDistance(*physics, target, start, dir, reach));
  if (nearest >= reach) return wanted;
  // Capping the lower bound by length keeps clamp's bounds in order when the camera wants to be
  // closer than minDistance. With length 10, radius 0.3 and a hit at 6, it stands at 5.7.
  const float distance = std::clamp(nearest - radius, std::min(minDistance, length), length);
  return focus + dir * distance;
}

}  // namespace kb
