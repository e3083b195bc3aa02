// The back key in a level: on the HUD's back action it pauses a running level through the level
// controller (the pause dialog's own back action resumes it).
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class LevelBackKey : public Component {
 public:
  Signal onPaused;  // after a pause this key made (the pause sound)

  // Pauses when play is running: started, not paused already, time running, no outcome under way.
  void PauseIfPlaying();
};

}  // namespace kb
