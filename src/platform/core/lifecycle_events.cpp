/*
 * Describes the component's three signals as named fields, so a scene's JSON can bind calls to
 * them.
 */
#include "platform/core/lifecycle_events.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(LifecycleEvents) {
  t.field("onEnabled", &LifecycleEvents::onEnabled)
      .field("onStarted", &LifecycleEvents::onStarted)
      .field("onDisabled", &LifecycleEvents::onDisabled);
}

}  // namespace kb
