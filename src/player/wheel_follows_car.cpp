/*
 * Each frame gives the DragDial on this object the steering of an active car's vehicle; the last
 * such car visited wins, and with none it gets zero.
 */
#include "player/wheel_follows_car.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/ui/drag_dial.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

void WheelFollowsCar::update() {
  auto* dial = gameObject().getComponent<DragDial>();
  if (!dial) return;
  float share = 0.0f;
  engine().forEachActive<CarController>([&](CarController* car) {
    if (car->vehicle()) share = car->vehicle()->steering();
  });
  dial->showTurn(share);
}

KB_COMPONENT(WheelFollowsCar) {}

}  // namespace kb
