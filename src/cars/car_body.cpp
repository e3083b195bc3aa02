/*
 * Builds the body of the car picked by a field or by the saved setting and, where the object has a
 * CarController, sets that controller up to match. onCreate settles the index, builds the body and
 * keeps its lamps; update then switches those lamps as the vehicle brakes and reverses.
 */
#include "cars/car_body.h"

#include <algorithm>

#include "cars/car_handling.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "platform/vehicle/car_controller.h"
#include "progress/progress_keys.h"

namespace kb {

float CarBody::engineForceFor(float engineRpm) {
  // Specs are clamped to 0 to 100, so the force runs from 4200 to 8200 and a zero spec still
  // drives.
  return 4200.0f + 40.0f * std::clamp(engineRpm, 0.0f, 100.0f);
}
float CarBody::topSpeedFor(float speed) {
  return 11.0f + 0.07f * std::clamp(speed, 0.0f, 100.0f);
}
float CarBody::gripFor(float stability) {
  return 1.7f + 0.018f * std::clamp(stability, 0.0f, 100.0f);
}
float CarBody::brakeForceFor(float stability) {
  return 9000.0f + 40.0f * std::clamp(stability, 0.0f, 100.0f);
}

namespace {

unsigned paintHex(const Color& c) {
  auto byte = [](float v) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, not 127.
    return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

}  // namespace

void CarBody::onCreate() {
  int index = model;
  const char* from = "model";
  if (useEquipped) {
    index = settingsOf(engine()).getInt(keys::EquipedItem);
    from = keys::EquipedItem;
  }
  // Checked before carShape is called, since both the field and the saved setting can hold any
  // integer.
  if (index < 0 || index >= carShapeCount()) {
    if (reportBadIndex)
      log().error(std::string("CarBody: ") + from + " " + std::to_string(index) +
                  " names no car (0 … " + std::to_string(carShapeCount() - 1) + "); using car 0");
    index = 0;
  }
  shown_ = index;
  CarShape shape = carShape(index);
  // Zero alpha means no override, and the shape keeps its own paint.
  if (paint.a > 0.0f) shape.paint = paintHex(paint);
  CarController* car = gameObject().getComponent<CarController>();
  const float groundY = standOnOrigin ? 0.0f : groundBelowChassis(shape.wheelRadius);
  lamps_ = buildCarBody(engine(), gameObject(), shape, groundY, car != nullptr);
  // Without a controller the body is only for show: car_ stays unset and update returns early.
  if (!car) return;
  car_ = Ref<CarController>(car);
  log().plain("CarBody: driving car " + std::to_string(index) + " (" + shape.name + ")");
  car->size = {shape.width + kChassisExtraWidth, kChassisHeight, shape.length};
  car->wheelRadius = shape.wheelRadius;
  car->mass = shape.mass;
  car->creepSpeed = carHandling(index).creepSpeed;
  // A model beyond the end of ModelSpecs keeps the controller's own force, speed, grip and brake
  // values.
  if (index < static_cast<int>(ModelSpecs.size())) {
    const ModelCharacteristics& m = ModelSpecs[index];
    // Scaled by mass so equal specs give equal force per kilogram: a spec of 50 gives 6200 at 1200
    // kg and 9300 at 1800 kg.
    car->engineForce = engineForceFor(m.EngineRPM) * shape.mass / 1200.0f;
    car->topSpeed = topSpeedFor(m.Speed);
    car->grip = gripFor(m.Stability);
    car->brakeForce = brakeForceFor(m.Stability) * shape.mass / 1200.0f;
  }
}

void CarBody::update() {
  CarController* car = car_.get();
  const Vehicle* v = car ? car->vehicle() : nullptr;
  if (!v) return;
  // The lamps are touched only when the state changes; the assignment in the argument stores the
  // new state for the next frame.
  if (v->braking() != braking_) lightBrakeLamps(lamps_, braking_ = v->braking());
  if (v->reversing() != reversing_) lightReverseLamps(lamps_, reversing_ = v->reversing());
}

KB_COMPONENT(CarBody) {
  t.field("model", &CarBody::model)
      .field("useEquipped", &CarBody::useEquipped)
      .field("standOnOrigin", &CarBody::standOnOrigin)
      .field("reportBadIndex", &CarBody::reportBadIndex)
      .field("paint", &CarBody::paint)
      .field("ModelSpecs", &CarBody::ModelSpecs);
}

}  // namespace kb
