// Starts the ad network with consent given, with no panel (for scenes and builds that do not ask).
#pragma once
#include "platform/core/component.h"

namespace kb {

class NewBehaviourScript : public Component {
 public:
  void onStart() override;
};

}  // namespace kb
