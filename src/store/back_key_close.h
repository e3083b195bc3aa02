// Closes a screen with the phone's back key (Escape): raises `onBack` when the key is let go
// while the screen is open, so the press that closed it opens nothing beneath.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class BackKeyClose : public Component {
 public:
  Signal onBack;

  void onEnable() override;
  void update() override;

 private:
  bool wasHeld_ = false;
};

}  // namespace kb
