// The typewriter reveal shared by the objective, TextTyper and the splash screen: a text appears
// one character at a time, each appended to what the widget holds at that moment.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text.h"

namespace kb {

struct TypeReveal {
  Ref<Component> owner;  // the reveal stops when its component is gone
  float initialWait = 0.0f;
  std::function<std::string()> text;                     // read once the initial wait is over
  std::function<void(const std::string&)> storeMessage;  // the caller's working copy; optional
  std::function<Text*()> target;                         // looked up when typing begins
  std::function<float()> letterPause;                    // read afresh for every letter
  std::function<void()> letterSound;                     // optional
};

// Splits UTF-8 text into characters (whole code points), so no character is ever cut in half.
std::vector<std::string> utf8Characters(const std::string& text);

// Started with Component::startRoutine; ends after the wait that follows the last character.
Routine typeReveal(TypeReveal reveal);

// The variant of the objective and the splash screen: the owner's own fields give the text, the
// working copy, the widget, the pause and the audio source played once after each letter.
struct OwnedReveal {
  Component* owner;
  float initialWait;
  const std::string* text;
  std::string* message;
  const Ref<Text>* target;
  const float* letterPause;
  const Ref<AudioSource>* sound;
};
Routine typeRevealWithSound(const OwnedReveal& fields);

}  // namespace kb
