#include "frontend/splash.h"

#include "levelplay/typewriter.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

void Splash::onStart() {
  sound = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
  objective_text = LoadingMessage;
  startRoutine(SceneToLoad());
  startRoutine(TypeText());
}

Routine Splash::SceneToLoad() {
  // Straight through the engine: no loading screen (and so no advertisement) before the menu.
  Engine* e = &engine();
  co_await WaitForSeconds{SceneTime};
  e->loadScene("MainMenu");
}

// The shared typewriter in its splash variant: 0.2 s first, the letter sound after each letter.
Routine Splash::TypeText() {
  return typeRevealWithSound({this, 0.2f, &objective_text, &message, &textComp, &letterPause, &sound});
}

KB_COMPONENT(Splash) {
  t.field("objective_text", &Splash::objective_text)
      .field("letterPause", &Splash::letterPause)
      .field("sound", &Splash::sound)
      .field("textComp", &Splash::textComp)
      .field("message", &Splash::message)
      .field("SceneTime", &Splash::SceneTime)
      .op("SceneToLoad", &Splash::SceneToLoad)
      .op("TypeText", &Splash::TypeText);
}

}  // namespace kb
