// A push button: its click event runs only while it is interactable and in play.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class Button : public Component {
 public:
  bool interactable = true;
  Signal onClick;

  // A press and release on the button; false when the click was not delivered.
  bool click();
};

}  // namespace kb
