// The loading-screen scene loader: shows its loading screen with a filling progress bar, then
// loads the scene at the end of a frame. The screen stays up for at least `minimumSeconds` of
// real time, so it is seen and not a flicker, and whatever the time scale is.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace kb {

class Image;

class SceneLoader : public Component {
 public:
  Ref<GameObject> loadingScreen;  // shown while loading; optional
  Ref<Image> progressBar;         // filled from 0 to 1 while loading; optional
  float minimumSeconds = 0.35f;

  bool loading = false;
  float progress = 0.0f;
  std::string sceneName;  // the scene being loaded

  void LoadLevel(std::string name);

 private:
  Routine load(std::string name);
  void show(float p);
};

}  // namespace kb
