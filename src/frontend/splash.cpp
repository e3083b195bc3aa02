#include "frontend/splash.h"

#include "frontend/splash_reveal.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

void Splash::onStart() {
  engine().time().timeScale = 1.0f;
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

Routine Splash::TypeText() {
  message = objective_text;
  Ref<Splash> self(this);
  return revealText(textComp, message, sound, 0.2f,
                    [self] { return self ? self->letterPause : 0.1f; });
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
