// The splash screen: types the loading message letter by letter with a sound per letter, and
// after its designer-set time replaces itself with the main menu.
#pragma once
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace kb {

class Splash : public Component {
 public:
  static constexpr const char* LoadingMessage = " LOADING\nPLEASE WAIT\n...";

  std::string objective_text;
  float letterPause = 0.1f;
  Ref<AudioSource> sound;
  Ref<Text> textComp;
  std::string message;
  float SceneTime = 0.0f;

  void onStart() override;

  Routine SceneToLoad();
  Routine TypeText();
};

}  // namespace kb
