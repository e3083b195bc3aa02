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
//
// Entering a car-entry zone on foot, the character gets in: its walking control stops, it turns
// side-on with the car on its left and its animator plays the getting-in state for the second
// the screen takes to fade, then the next mission starts.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

class CarController;

class CheckTriggers : public Component {
 public:
  bool IsCollide = false;
  Ref<GameObject> car;         // the car a car-entry zone leads into: on the left getting in
  Ref<Component> walkControl;  // stopped while getting in, so the character stands still
  std::string getInParameter = "GetIn";  // the animator's bool for the getting-in state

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
  void beginGettingIn();

  Ref<GameObject> watchedBay_;  // the bay volume being watched for the car to stop in it
};

}  // namespace kb
