/*
 * Damps yaw and height towards a target's and places the camera at the full distance behind it.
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
  // This brings d into [0, 360) and the next line into (-180, 180]. From 350 to 10, d goes from
  // -340 to 20, and a full blend returns 370.
  d -= 360.0f * std::floor(d / 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return a + d * glm::clamp(t, 0.0f, 1.0f);
}

glm::vec3 chaseStep(float& yaw, float& height, const Transform& target, const ChaseSettings& s,
                    float dt) {
  yaw = blendAngle(yaw, target.eulerAngles().y, s.rotationDamping * dt);
  height = blendLinear(height, target.position().y + s.height, s.heightDamping * dt);
  const float r = glm::radians(yaw);
  const glm::vec3 dir(std::sin(r), 0.0f, std::cos(r));  // forward (0, 0, 1) turned by yaw
  glm::vec3 pos = target.position() - dir * s.distance;
  pos.y = height;
  return pos;
}

glm::vec3 chasePosition(const Transform& camera, const Transform& target, const ChaseSettings& s,
                        float dt) {
  // Local copies: the advanced values are dropped, so the next call starts from the camera's
  // transform.
  float yaw = camera.eulerAngles().y;
  float height = camera.position().y;
  return chaseStep(yaw, height, target, s, dt);
}

}  // namespace kb
