// Lets a scene bind operations to an object's own lifecycle: when it is enabled (each time it
// comes into play), on its first frame, and when it is disabled.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class LifecycleEvents : public Component {
 public:
  Signal onEnabled;
  Signal onStarted;
  Signal onDisabled;

  void onEnable() override { onEnabled.invoke(); }
  void onStart() override { onStarted.invoke(); }
  void onDisable() override { onDisabled.invoke(); }
};

}  // namespace kb
