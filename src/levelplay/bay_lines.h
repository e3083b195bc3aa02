// Tells the driver, from the bay's own paint, which side of the bay the car is over. While the
// car is near, a line the car is inside of shows bright and thin; a line the car crosses turns
// thick and dark and blinks, so the two read apart by width and brightness, not by colour alone.
//
// Also the short hint for a car that has stopped in the bay without fitting inside it
// ("Straighten up", "Move forward", "Move back"), shown by ParkingHint on the HUD.
#pragma once
#include <string>
#include <vector>

#include "levelplay/parking_bay.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

class CarController;

class BayLines : public Component {
 public:
  std::vector<Ref<GameObject>> lines;  // the painted lines, children of the bay, one per side
  float range = 12.0f;                 // m between the car's and the bay's middles
  Color paint = Color::hex(0xF5D33D);
  Color inside = Color::hex(0xD8FFE0);  // near white: the brightest of the three
  Color outside = Color::hex(0xB0201A);
  Color outsideDim = Color::hex(0x3A0A08);  // the other half of the blink
  float outsideWidth = 2.5f;                // times the painted width
  float blinkHz = 2.5f;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // What the lines showed last frame: which sides the car crosses (none: not near).
  const ParkingBay::Fit& shown() const { return shown_; }
  bool near() const { return near_; }

  // The hint for a car stopped in the bay but not inside its lines; empty when none is due.
  static std::string hintFor(const ParkingBay& bay, const ParkingBay::Fit& fit,
                             glm::vec3 carPosition, glm::vec3 carForward);

 private:
  enum class Side { Left, Right, Front, Back };
  struct Line {
    Ref<GameObject> object;
    Side side;
    glm::vec3 scale;  // as painted
  };
  void paintAll(bool near, const ParkingBay::Fit& fit);

  std::vector<Line> lines_;
  ParkingBay::Fit shown_;
  bool near_ = false;
};

}  // namespace kb
