/*
 * Changes a toggle's state in one place and registers its fields and setter by name.
 */
#include "platform/ui/toggle.h"

#include "platform/core/type_builder.h"

namespace kb {

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  // Stored before the event runs, so a handler that reads isOn sees the new value.
  isOn = on;
  onValueChanged.invoke(on);
}

KB_COMPONENT(Toggle) {
  t.field("isOn", &Toggle::isOn)
      .field("interactable", &Toggle::interactable)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("SetIsOn", &Toggle::setIsOn);
}

}  // namespace kb
