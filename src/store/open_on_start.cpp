/*
 * Hands the wait to a routine, because onStart itself cannot pause for a frame.
 */
#include "store/open_on_start.h"

#include "platform/core/type_builder.h"

namespace kb {

void OpenOnStart::onStart() {
  startRoutine(open());
}

Routine OpenOnStart::open() {
  co_await NextFrame{};
  onOpen.invoke();
}

KB_COMPONENT(OpenOnStart) {
  t.field("onOpen", &OpenOnStart::onOpen);
}

}  // namespace kb
