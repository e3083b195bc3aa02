// On the driving HUD: the parking sensors' distance as a small bar for each end of the car, shown
// while something is in range of that end: the nearer, the fuller and the redder, with the
// distance in metres beside it.
#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kb {

class SensorBar : public Component {
 public:
  Ref<GameObject> frontPanel, rearPanel;
  Ref<Image> frontFill, rearFill;
  Ref<Text> frontText, rearText;

  void update() override;
};

}  // namespace kb
