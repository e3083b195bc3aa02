// The blends the chase cameras share, with the blend factor clamped to [0, 1], and their common
// step: damped yaw and height behind a target.
#pragma once
#include <glm/glm.hpp>

namespace kb {

class Transform;

float blendLinear(float a, float b, float t);
// Blends towards b the short way round; the result is not wrapped into [0, 360).
float blendAngle(float a, float b, float t);

struct ChaseSettings {
  float distance = 0.0f;
  float height = 0.0f;
  float rotationDamping = 0.0f;
  float heightDamping = 0.0f;
};

// Where a chase camera stands this frame: behind the target along the damped yaw, at the
// damped height.
glm::vec3 chasePosition(const Transform& camera, const Transform& target, const ChaseSettings& s,
                        float dt);
// The same step from a damped yaw (degrees) and height kept by the caller, which it advances: for
// a camera that does not always stand where the chase would put it.
glm::vec3 chaseStep(float& yaw, float& height, const Transform& target, const ChaseSettings& s,
                    float dt);

}  // namespace kb
