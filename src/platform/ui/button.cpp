#include "platform/ui/button.h"

#include "platform/core/type_builder.h"

namespace kb {

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.invoke();
  return true;
}

void PointerEvents::pointerDown() {
  if (isActiveAndEnabled()) onPointerDown.invoke();
}

void PointerEvents::pointerUp() {
  if (isActiveAndEnabled()) onPointerUp.invoke();
}

KB_COMPONENT(Button) { t.field("interactable", &Button::interactable).field("onClick", &Button::onClick); }

KB_COMPONENT(PointerEvents) {
  t.field("onPointerDown", &PointerEvents::onPointerDown).field("onPointerUp", &PointerEvents::onPointerUp);
}

}  // namespace kb
