// Watches the on-foot character or the car and turns its contacts into level events: a struck
// pedestrian, counted car hits, parking, completion zones and car-entry zones.
//
// A bay counts as parked only when the whole car stands inside its lines and has come to rest
// there (ParkingBay on the bay's marker says how); entering the bay's volume starts watching for
// that, and driving through it parks nothing.
//
// A hit is the car's body meeting a wall, post, vehicle or other obstacle faster than walking
// pace; a wheel touching or mounting a kerb is driving. After a hit the next one counts two
// seconds later at the earliest.
#pragma once
#include "platform/core/component.h"

namespace kb {

class CarController;

class CheckTriggers : public Component {
 public:
  bool IsCollide = false;

  void onTriggerEnter(const Contact& col) override;
  void onCollisionEnter(const Contact& col) override;
  void onDisable() override;
  Routine Collide();

 private:
  bool countsAsHit(const Contact& col, const CarController& car) const;
  Routine WaitToPark(Ref<GameObject> zone);
  Routine Parked(Ref<GameObject> zone);
  Routine Completed(Ref<GameObject> zone);
  Routine EnterCar(Ref<GameObject> zone);

  Ref<GameObject> watchedBay_;  // the bay volume being watched for the car to stop in it
};

}  // namespace kb
