#include "levelplay/typewriter.h"

#include "levelplay/typing_skip.h"
#include "platform/core/game_object.h"

namespace kb {

std::vector<std::string> utf8Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80           ? 1
                      : (c >> 5) == 0x6  ? 2
                      : (c >> 4) == 0xE  ? 3
                      : (c >> 3) == 0x1E ? 4
                                         : 1;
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
  Ref<TypingSkip> skip(target ? target->gameObject().getComponent<TypingSkip>() : nullptr);
  if (TypingSkip* s = skip.get()) s->takeRequest();  // a press before this reveal is not for it
  if (Text* t = target.get()) {
    t->text.clear();
    t->text.reserve(message.size());  // the letters come one a frame: no regrowing on the way
  }
  const std::vector<std::string> characters = utf8Characters(message);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (!r.owner) co_return;
    if (TypingSkip* s = skip.get(); s && s->takeRequest()) {
      // The rest at once, appended as the letters would have been; the reveal ends here.
      if (Text* t = target.get())
        for (std::size_t j = i; j < characters.size(); ++j) t->text += characters[j];
      co_return;
    }
    const std::string& ch = characters[i];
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
