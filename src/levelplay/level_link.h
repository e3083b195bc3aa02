// What a level file hands to the shared gameplay scene, which cannot name objects in it: the
// minimap's targets and the camera cycler of the level's car, and the level controller's
// operations that the level's own bindings call (through gameManager::instance).
#pragma once
#include <vector>

#include "cameras/camera_index_change.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

class LevelLink : public Component {
 public:
  static Ref<LevelLink>& current(Engine& engine);  // the link of the level being played

  std::vector<Ref<GameObject>> minimapTargets;
  Ref<CameraIndexChange> cameraSwitcher;

  void onEnable() override;
  void UsingThirdPerson();
  void UsingCar();
  void changeCamera();
};

// On the shared camera button: cycles the cameras of the level being played.
class CurrentLevelCamera : public Component {
 public:
  void changeCamera();
};

}  // namespace kb
