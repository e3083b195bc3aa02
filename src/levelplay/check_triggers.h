// Watches the on-foot character or the car and turns its contacts into level events: a struck
// pedestrian, counted car hits, parking, completion zones and car-entry zones.
#pragma once
#include "platform/core/component.h"

namespace kb {

class CheckTriggers : public Component {
 public:
  bool IsCollide = false;

  void onTriggerEnter(const Contact& col) override;
  void onCollisionEnter(const Contact& col) override;
  Routine Collide();

 private:
  Routine Parked(Ref<GameObject> zone);
  Routine Completed(Ref<GameObject> zone);
  Routine EnterCar(Ref<GameObject> zone);
};

}  // namespace kb
