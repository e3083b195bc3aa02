// On the HUD: when the car has stopped in a bay without fitting inside its lines, a short hint of
// what to do ("Straighten up", "Move forward", "Move back"), after a moment's stand, until the car
// moves again or fits.
#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace kb {

class ParkingHint : public Component {
 public:
  Ref<GameObject> panel;  // shown with the hint
  Ref<Text> label;
  float delay = 0.6f;       // seconds stopped before the hint shows
  float stillSpeed = 0.3f;  // m/s

  void update() override;

 private:
  float stopped_ = 0.0f;
};

}  // namespace kb
