// A car's look, size and handling from one of the game's car models: the model on show in the
// showroom, in the levels the player's chosen car ("EquipedItem"), or a parked or passing car
// (a model in a paint of its own). On a car with the car
// physics it also sizes the chassis, turns the three showroom ratings into acceleration, top
// speed, braking and grip, and lights the brake and reverse lamps as the car brakes and backs up.
#pragma once
#include <vector>

#include "cars/car_body_builder.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "store/model_characteristics.h"

namespace kb {

class CarController;

class CarBody : public Component {
 public:
  int model = 0;
  bool useEquipped = false;    // take the model from "EquipedItem"
  bool standOnOrigin = false;  // the object's origin is on the ground (else the chassis centre)
  bool reportBadIndex = true;  // one error line when "EquipedItem" names no car
  Color paint{0, 0, 0, 0};     // the body's paint; transparent (the default): the model's own
  std::vector<ModelCharacteristics> ModelSpecs;  // the ratings of each model, for handling

  void onCreate() override;
  void update() override;

  int shownModel() const { return shown_; }

  // Handling from the ratings (0 to 100).
  static float engineForceFor(float engineRpm);
  static float topSpeedFor(float speed);
  static float gripFor(float stability);
  static float brakeForceFor(float stability);  // for a car of 1200 kg

 private:
  int shown_ = 0;
  CarLamps lamps_;
  Ref<CarController> car_;
  bool braking_ = false, reversing_ = false;
};

}  // namespace kb
