// Pauses a running level when the window loses focus or the app goes to the background, as a
// phone game should; play resumes only when the player presses Resume.
#pragma once
#include "platform/core/component.h"

namespace kb {

class PauseOnFocusLoss : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Pauses through the level controller when play is running: started, not paused already, time
  // running, and no outcome under way.
  void PauseIfPlaying();

 private:
  void stopListening();

  int listener_ = 0;
};

}  // namespace kb
