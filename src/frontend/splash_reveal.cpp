/*
 * Splits UTF-8 text into whole characters by their lead bytes and types them into a text widget
 * one at a time, with a sound and a pause after each.
 */
#include "frontend/splash_reveal.h"

namespace kb {

std::vector<std::string> revealSteps(const std::string& text) {
  std::vector<std::string> steps;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0)
      len = 4;
    else if (lead >= 0xE0)
      len = 3;
    else if (lead >= 0xC0)
      len = 2;
    // For "aé" the lead bytes 0x61 and 0xC3 give lengths 1 and 2, so two steps; substr clamps a
    // sequence cut short at the end.
    steps.push_back(text.substr(i, len));
    i += len;
  }
  return steps;
}

Routine revealText(Ref<Text> target, std::string text, Ref<AudioSource> letterSound,
                   float initialWait, std::function<float()> letterPause) {
  if (initialWait > 0.0f) co_await WaitForSeconds{initialWait};
  if (!target) co_return;
  target->text.clear();
  for (const std::string& letter : revealSteps(text)) {
    if (!target) co_return;
    // Appends to what the widget holds now, so a change made meanwhile stays.
    target->text += letter;
    if (AudioSource* s = letterSound.get()) s->Play();
    co_await WaitForSeconds{letterPause()};
  }
}

}  // namespace kb
