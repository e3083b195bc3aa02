#include "levelplay/typewriter.h"

namespace kb {

std::vector<std::string> utf8Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > text.size()) len = text.size() - i;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

Routine typeReveal(TypeReveal r) {
  if (r.initialWait > 0.0f) co_await WaitForSeconds{r.initialWait};
  if (!r.owner) co_return;
  const std::string message = r.text ? r.text() : std::string();
  if (r.storeMessage) r.storeMessage(message);
  Ref<Text> target(r.target ? r.target() : nullptr);
  if (Text* t = target.get()) t->text.clear();
  for (const std::string& ch : utf8Characters(message)) {
    if (!r.owner) co_return;
    if (Text* t = target.get()) t->text += ch;
    if (r.letterSound) r.letterSound();
    co_await WaitForSeconds{r.letterPause ? r.letterPause() : 0.1f};
  }
}

// The owner's fields live as long as the owner, and the reveal stops when the owner is gone.
Routine typeRevealWithSound(const OwnedReveal& f) {
  TypeReveal r;
  r.owner = Ref<Component>(f.owner);
  r.initialWait = f.initialWait;
  r.text = [text = f.text] { return *text; };
  r.storeMessage = [message = f.message](const std::string& m) { *message = m; };
  r.target = [target = f.target] { return target->get(); };
  r.letterPause = [pause = f.letterPause] { return *pause; };
  r.letterSound = [sound = f.sound] {
    if (AudioSource* s = sound->get()) s->PlayOneShot();
  };
  return typeReveal(std::move(r));
}

}  // namespace kb
