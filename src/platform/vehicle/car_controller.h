// The car-physics package's car controller (driving comes later). The game tests for it on an
// object, and the scene binds `onStarted` (raised on the car's first active frame) to whatever
// shows the driving controls, e.g. {"target": "carHud", "operation": "SetActive", "argument": true}.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class CarController : public Component {
 public:
  Signal onStarted;

  void onStart() override { onStarted.invoke(); }
};

}  // namespace kb
