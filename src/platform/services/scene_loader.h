// The loading-screen scene loader: changes scene behind a loading screen. The scene is loaded at
// the end of the frame; `loading` and `progress` are for the loading screen to draw.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class SceneLoader : public Component {
 public:
  Ref<GameObject> loadingScreen;  // shown while loading; optional

  bool loading = false;
  float progress = 0.0f;
  std::string sceneName;  // the scene being loaded

  void LoadLevel(std::string name);
};

}  // namespace kb
