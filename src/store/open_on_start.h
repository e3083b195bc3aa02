// Raises `onOpen` one frame after the scene starts, once every screen of the scene has set
// itself up: a scene that opens on one of its panels (the level selection) binds it there.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class OpenOnStart : public Component {
 public:
  Signal onOpen;

  void onStart() override;

 private:
  Routine open();
};

}  // namespace kb
