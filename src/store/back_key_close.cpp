#include "store/back_key_close.h"

#include "frontend/back_key.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

void BackKeyClose::onEnable() {
  // A key already down when the screen opened belongs to whatever opened it.
  const BackKey* back = engine().findService<BackKey>();
  wasHeld_ = back && back->held;
}

void BackKeyClose::update() {
  const BackKey* back = engine().findService<BackKey>();
  const bool held = back && back->held;
  const bool released = wasHeld_ && !held;
  wasHeld_ = held;
  if (released) onBack.invoke();
}

KB_COMPONENT(BackKeyClose) {
  t.field("onBack", &BackKeyClose::onBack);
}

}  // namespace kb
