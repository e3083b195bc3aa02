// Switches the HUD to the on-foot controls when its object first comes into play.
//
// The switch itself belongs to the level controller; the scene binds onThirdPersonStart to the
// level controller's UsingThirdPerson operation, so this folder does not depend on level play.
// With nothing bound (no level controller in the scene) the first frame does nothing.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class UsingThirdPerson : public Component {
 public:
  Signal onThirdPersonStart;

  void onStart() override { onThirdPersonStart.invoke(); }
};

}  // namespace kb
