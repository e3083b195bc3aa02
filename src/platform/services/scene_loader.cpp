#include "platform/services/scene_loader.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

void SceneLoader::LoadLevel(std::string name) {
  if (GameObject* screen = loadingScreen.get()) screen->setActive(true);
  sceneName = name;
  loading = true;
  progress = 0.0f;
  engine().loadScene(name);
}

KB_COMPONENT(SceneLoader) {
  t.field("loadingScreen", &SceneLoader::loadingScreen)
      .field("loading", &SceneLoader::loading)
      .field("progress", &SceneLoader::progress)
      .op("LoadLevel", &SceneLoader::LoadLevel);
}

}  // namespace kb
