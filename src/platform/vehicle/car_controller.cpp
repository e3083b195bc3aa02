#include "platform/vehicle/car_controller.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(CarController) { t.field("onStarted", &CarController::onStarted); }

}  // namespace kb
