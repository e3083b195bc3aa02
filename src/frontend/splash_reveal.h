// A small typewriter reveal for the splash screen until the level-play typewriter is shared:
// after an initial wait, appends one character at a time to the widget, playing the letter
// sound after each, then waits the letter pause (read afresh for every letter).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"

namespace kb {

// The characters of a UTF-8 text, one code point per element, in order.
std::vector<std::string> revealSteps(const std::string& text);

// Runs as a timed routine; ends at once for an empty text, or when the widget is gone.
Routine revealText(Ref<Text> target, std::string text, Ref<AudioSource> letterSound,
                   float initialWait, std::function<float()> letterPause);

}  // namespace kb
