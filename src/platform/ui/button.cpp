/*
 * Delivers clicks to the bound event and registers the button's fields.
 */
#include "platform/ui/button.h"

#include "platform/core/type_builder.h"

namespace kb {

// True means the event was raised, even if nothing is bound to it.
bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.invoke();
  return true;
}

KB_COMPONENT(Button) {
  t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

}  // namespace kb
