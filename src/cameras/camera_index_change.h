// Keeps exactly one camera of a list active and moves to the next on the C key or a button.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace kb {

class CameraIndexChange : public Component {
 public:
  std::vector<Ref<Camera>> cameras;  // in cycling order
  int currentCameraIndex = 0;

  void onStart() override;
  void update() override;
  void changeCamera();

 private:
  void setCameraActive(int index, bool active);
  void logEnabled(int index);
};

}  // namespace kb
