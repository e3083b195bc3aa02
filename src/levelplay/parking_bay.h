// A parking bay's lines, on the bay's marker object (the parent of its "Park" trigger volume):
// the rectangle inside the lines, centred on the marker and turned with it, and what "at rest"
// means there. The bay's markings are drawn from the same numbers.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace kb {

class ParkingBay : public Component {
 public:
  float width = 2.8f;        // metres across, inside the lines
  float length = 5.6f;       // metres deep, inside the lines
  float restSpeed = 1.0f;    // m/s: slower than walking pace counts as standing
  float restSeconds = 0.5f;  // how long the car must stand inside before it counts as parked

  // Where a box footprint (size.x across, size.y long) centred at `position`, heading along
  // `forward`, stands against the lines: which sides of the bay it crosses (the bay's own left,
  // right, front (+Z) and back), and how far it is turned from the bay's line, either way.
  struct Fit {
    bool left = false, right = false, front = false, back = false;
    float angleDegrees = 0.0f;  // 0..90
    bool inside() const { return !left && !right && !front && !back; }
  };
  Fit fit(glm::vec3 position, glm::vec3 forward, glm::vec2 size) const;
  // Whether the footprint lies wholly inside the lines.
  bool holds(glm::vec3 position, glm::vec3 forward, glm::vec2 size) const {
    return fit(position, forward, size).inside();
  }
};

}  // namespace kb
