// Scene hooks into the sound controller that lives across scenes: a cue played when its object
// starts or when a binding asks, and the button that opens the sound settings. Scenes cannot bind
// to the controller directly, since the one in charge came from an earlier scene.
#pragma once
#include "frontend/sounds_location.h"
#include "platform/core/component.h"

namespace kb {

class SoundCue : public Component {
 public:
  SoundsLocation cue = SoundsLocation::MainMenu;
  bool playOnStart = false;

  void onStart() override;
  void Play();
  void PlayCue(int cue);
};

class SoundsSettingsButton : public Component {
 public:
  void Open();
  void Close();
};

}  // namespace kb
