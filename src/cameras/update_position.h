// Pins an object to an anchor every frame and, when enabled, turns it by the anchor's yaw once
// each time the body under it is shown and once each time it is hidden.
#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

class UpdatePosition : public Component {
 public:
  Ref<GameObject> Anchor;
  Ref<GameObject> AnchorRotation;
  bool IsYRotate = false;
  bool IsOnce = false;  // true after a turn made on show, false after one made on hide

  void onStart() override;
  void update() override;

 private:
  bool bodyVisible() const;
  void turnByAnchorYaw();
};

}  // namespace kb
