// The driving overlay's speedometer: the speed of the car being driven in km/h, and a reverse
// light while it rolls backwards. The car shown is the first active one of `cars`, or else the
// one the level being played names through its LevelLink.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

class Speedometer : public Component {
 public:
  Ref<Text> speedText;
  Ref<GameObject> reverseLight;
  std::vector<Ref<CarController>> cars;
  float reverseBelow = -0.3f;  // m/s of forward speed under which the car counts as reversing

  void update() override;

  // Whole km/h shown for a signed forward speed in m/s.
  static int shownSpeed(float metresPerSecond);

 private:
  int shown_ = -1;
  int reversing_ = -1;
};

}  // namespace kb
