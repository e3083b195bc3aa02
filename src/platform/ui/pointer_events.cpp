/*
 * Relays press, release and click to their events while the component is active and enabled. It
 * keeps no press state: the caller decides which release or click belongs to which press.
 */
#include "platform/ui/pointer_events.h"

#include "platform/core/type_builder.h"

namespace kb {

void PointerEvents::pointerDown() {
  if (isActiveAndEnabled()) onPointerDown.invoke();
}

void PointerEvents::pointerUp() {
  if (isActiveAndEnabled()) onPointerUp.invoke();
}

void PointerEvents::pointerClick() {
  if (isActiveAndEnabled()) onPointerClick.invoke();
}

KB_COMPONENT(PointerEvents) {
  t.field("onPointerDown", &PointerEvents::onPointerDown)
      .field("onPointerUp", &PointerEvents::onPointerUp)
      .field("onPointerClick", &PointerEvents::onPointerClick);
}

}  // namespace kb
