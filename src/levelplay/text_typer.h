// Types the text of the widget it sits on when it first comes into play.
#pragma once
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace kb {

class TextTyper : public Component {
 public:
  float letterPause = 0.1f;
  Ref<AudioSource> sound;
  std::string message;
  Ref<Text> textComp;
  std::string objective_text;

  void onStart() override;
  Routine TypeText();
};

}  // namespace kb
