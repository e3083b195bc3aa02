/*
 * Cycles through a list of cameras by switching their game objects on and off. onStart leaves only
 * the first one on; changeCamera, reached by the C key or the registered op, turns the current one
 * off before the next goes on.
 */
#include "cameras/camera_index_change.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"

namespace kb {

void CameraIndexChange::setCameraActive(int index, bool active) {
  // An index outside the list is ignored here, and an empty slot on the next line.
  if (index < 0 || index >= static_cast<int>(cameras.size())) return;
  if (Camera* c = cameras[index].get()) c->gameObject().setActive(active);
}

void CameraIndexChange::logEnabled(int index) {
  // There is no range check, so callers must pass an index inside the list.
  if (Camera* c = cameras[index].get())
    log().plain("Camera with name: " + c->gameObject().name + ", is now enabled");
}

void CameraIndexChange::onStart() {
  currentCameraIndex = 0;
  for (int i = 1; i < static_cast<int>(cameras.size()); ++i) setCameraActive(i, false);
  if (cameras.empty()) return;
  setCameraActive(0, true);
  logEnabled(0);
}

void CameraIndexChange::update() {
  if (engine().service<Input>().getKeyDown(KeyCode::C)) changeCamera();
}

void CameraIndexChange::changeCamera() {
  const int n = static_cast<int>(cameras.size());
  if (n == 0) return;
  // With three cameras, 2 becomes 3: camera 2 goes off, 3 fails the test against n, and the index
  // returns to 0.
  currentCameraIndex += 1;
  log().plain("C button has been pressed. Switching to the next camera");
  setCameraActive(currentCameraIndex - 1, false);
  if (currentCameraIndex < n) {
    setCameraActive(currentCameraIndex, true);
  } else {
    currentCameraIndex = 0;
    setCameraActive(0, true);
  }
  logEnabled(currentCameraIndex);
}

KB_COMPONENT(CameraIndexChange) {
  t.field("cameras", &CameraIndexChange::cameras)
      .field("currentCameraIndex", &CameraIndexChange::currentCameraIndex)
      .op("changeCamera", &CameraIndexChange::changeCamera);
}

}  // namespace kb
