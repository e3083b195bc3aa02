/*
 * Moves a chase camera's yaw and height part of the way to the wanted ones, then sets it the full
 * distance behind the target, so only those two lag.
 */
#include "cameras/follow_math.h"

#include <cmath>

#include "platform/core/transform.h"

namespace kb {

float blendLinear(float a, float b, float t) {
  return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}

float blendAngle(float a, float b, float t) {
  float d = b - a;
  // Wrap into [0, 360), then take the short way: from 350 to 10, -340 becomes 20.
  d -= 360.0f * std::floor(d / 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return a + d * glm::clamp(t, 0.0f, 1.0f);
}

glm::vec3 chasePosition(const Transform& camera, const Transform& target, const ChaseSettings& s,
                        float dt) {
  const float wantedYaw = target.eulerAngles().y;
  const float wantedHeight = target.position().y + s.height;
  // A damping of 3 at 0.02 s covers 0.06 of the gap; 0 keeps the camera's yaw.
  const float yaw = blendAngle(camera.eulerAngles().y, wantedYaw, s.rotationDamping * dt);
  const float camY = blendLinear(camera.position().y, wantedHeight, s.heightDamping * dt);
  const float r = glm::radians(yaw);
  const glm::vec3 dir(std::sin(r), 0.0f, std::cos(r));  // forward (0, 0, 1) turned by yaw
  glm::vec3 pos = target.position() - dir * s.distance;
  pos.y = camY;
  return pos;
}

}  // namespace kb
