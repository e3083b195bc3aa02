/*
 * Starts a typewriter reveal of objective_text in the Text on its own object. TypeText only fills
 * in a TypeReveal, and typeReveal does the timing and the appending.
 */
#include "levelplay/text_typer.h"

#include "levelplay/typewriter.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace kb {

void TextTyper::onStart() {
  sound = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
  startRoutine(TypeText());
}

// Looked-up sound or not, this variant types silently: a designer-placed text is ambience.
Routine TextTyper::TypeText() {
  // initialWait and letterSound keep their defaults, so typing starts without a delay and without
  // sound. The callbacks capture this, which is why owner must be set: typeReveal checks it after
  // each wait.
  TypeReveal r;
  r.owner = Ref<Component>(this);
  r.text = [this] { return objective_text; };
  r.storeMessage = [this](const std::string& m) { message = m; };
  // Looked up when typing begins, replacing any textComp set in the scene; without a Text the
  // reveal still runs but shows nothing.
  r.target = [this] {
    textComp = Ref<Text>(gameObject().getComponent<Text>());
    return textComp.get();
  };
  r.letterPause = [this] { return letterPause; };
  return typeReveal(std::move(r));
}

KB_COMPONENT(TextTyper) {
  t.field("letterPause", &TextTyper::letterPause)
      .field("sound", &TextTyper::sound)
      .field("message", &TextTyper::message)
      .field("textComp", &TextTyper::textComp)
      .field("objective_text", &TextTyper::objective_text)
      .op("TypeText", &TextTyper::TypeText);
}

}  // namespace kb
