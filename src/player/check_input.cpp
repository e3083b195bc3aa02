/*
 * Passes each operation on to the VirtualInput service under the key Name, keeping no state here.
 * Both Name and the service are looked up at every call. Nothing in this code resets an axis after
 * a push, so the release event needs its own binding to SetAxisNeutralState.
 */
#include "player/check_input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/input/virtual_input.h"

namespace kb {

VirtualInput& CheckInput::layer() const {
  return engine().service<VirtualInput>();
}

void CheckInput::SetDownState() {
  layer().SetButtonDown(Name);
}
void CheckInput::SetUpState() {
  layer().SetButtonUp(Name);
}
void CheckInput::SetAxisPositiveState() {
  layer().SetAxis(Name, 1.0f);
}
void CheckInput::SetAxisNeutralState() {
  layer().SetAxis(Name, 0.0f);
}
void CheckInput::SetAxisNegativeState() {
  layer().SetAxis(Name, -1.0f);
}
void CheckInput::SetAxisValue(float value) {
  // Keeps the analogue value within the range of the fixed operations: 1.4 is sent as 1.0.
  layer().SetAxis(Name, std::clamp(value, -1.0f, 1.0f));
}

KB_COMPONENT(CheckInput) {
  t.field("Name", &CheckInput::Name)
      .op("SetDownState", &CheckInput::SetDownState)
      .op("SetUpState", &CheckInput::SetUpState)
      .op("SetAxisPositiveState", &CheckInput::SetAxisPositiveState)
      .op("SetAxisNeutralState", &CheckInput::SetAxisNeutralState)
      .op("SetAxisNegativeState", &CheckInput::SetAxisNegativeState)
      .op("SetAxisValue", &CheckInput::SetAxisValue);
}

}  // namespace kb
