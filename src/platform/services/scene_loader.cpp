/*
 * Shows a progress bar that follows real time, not loading work, and then asks the engine for the
 * scene. LoadLevel() starts the routine, which updates the bar once a frame until minimumSeconds
 * have passed.
 */
#include "platform/services/scene_loader.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/ui/image.h"

namespace kb {

void SceneLoader::LoadLevel(std::string name) {
  if (loading) return;  // one load at a time: a second press of Next loads nothing twice
  if (GameObject* screen = loadingScreen.get()) screen->setActive(true);
  sceneName = name;
  loading = true;
  show(0.0f);
  // load() divides by minimumSeconds, so zero must take this direct way.
  if (minimumSeconds <= 0.0f || !gameObject().activeInHierarchy()) {
    engine().loadScene(name);
    return;
  }
  startRoutine(load(std::move(name)));
}

void SceneLoader::show(float p) {
  progress = p;
  if (Image* bar = progressBar.get()) bar->setFillAmount(p);
}

Routine SceneLoader::load(std::string name) {
  const double start = time().realTime;
  for (;;) {
    const float elapsed = static_cast<float>(time().realTime - start);
    show(std::min(1.0f, elapsed / minimumSeconds));
    // Tested after show(), so the bar reaches 1 before the scene is requested. With 0.35 s, 0.07 s
    // elapsed shows 0.2.
    if (elapsed >= minimumSeconds) break;
    co_await NextFrame{};
  }
  engine().loadScene(name);
}

KB_COMPONENT(SceneLoader) {
  t.field("loadingScreen", &SceneLoader::loadingScreen)
      .field("progressBar", &SceneLoader::progressBar)
      .field("minimumSeconds", &SceneLoader::minimumSeconds)
      .field("loading", &SceneLoader::loading)
      .field("progress", &SceneLoader::progress)
      .op("LoadLevel", &SceneLoader::LoadLevel)
      .argumentCheck(fieldcheck::sceneName());
}

}  // namespace kb
