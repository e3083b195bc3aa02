/*
 * Measures how a car's rectangle sits in the bay, seen from above. It flattens both headings onto
 * the ground, expresses the car's four corners along the bay's own axes, flags each side a corner
 * crosses and reports the angle between the headings.
 */
#include "levelplay/parking_bay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace kb {

ParkingBay::Fit ParkingBay::fit(glm::vec3 position, glm::vec3 forward, glm::vec2 size) const {
  Fit f;
  const glm::vec3 centre = transform().position();
  const glm::vec3 bayFwd3 = transform().forward();
  glm::vec2 bayFwd(bayFwd3.x, bayFwd3.z);
  glm::vec2 carFwd(forward.x, forward.z);
  // A heading that is nearly vertical has no ground direction to normalize, so the car counts as
  // over every side.
  if (glm::length(bayFwd) < 1e-4f || glm::length(carFwd) < 1e-4f) {
    f.left = f.right = f.front = f.back = true;
    return f;
  }
  bayFwd = glm::normalize(bayFwd);
  carFwd = glm::normalize(carFwd);
  const glm::vec2 bayRight(bayFwd.y, -bayFwd.x);
  const glm::vec2 carRight(carFwd.y, -carFwd.x);
  const glm::vec2 offset(position.x - centre.x, position.z - centre.z);
  for (float sx : {-0.5f, 0.5f})
    for (float sz : {-0.5f, 0.5f}) {
      const glm::vec2 corner = offset + carRight * (sx * size.x) + carFwd * (sz * size.y);
      const float across = glm::dot(corner, bayRight), along = glm::dot(corner, bayFwd);
      // With a width of 3, a corner 1.6 to the right passes the 1.5 limit; one exactly on the line
      // is still inside.
      f.right |= across > width * 0.5f;
      f.left |= across < -width * 0.5f;
      f.front |= along > length * 0.5f;
      f.back |= along < -length * 0.5f;
    }
  // The absolute value treats nose-in and reversed parking alike: headings 170 degrees apart give
  // 10. The clamp stops rounding above 1 from making acos return NaN.
  const float c = std::clamp(std::abs(glm::dot(carFwd, bayFwd)), 0.0f, 1.0f);
  f.angleDegrees = glm::degrees(std::acos(c));
  return f;
}

KB_COMPONENT(ParkingBay) {
  t.field("width", &ParkingBay::width)
      .field("length", &ParkingBay::length)
      .field("restSpeed", &ParkingBay::restSpeed)
      .field("restSeconds", &ParkingBay::restSeconds);
}

}  // namespace kb
