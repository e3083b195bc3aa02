// Keeps the minimap camera above whichever of its targets is in play (the walker, then the car).
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

class MinimapFollow : public Component {
 public:
  std::vector<Ref<GameObject>> targets;
  float height = 60.0f;

  void lateUpdate() override;
};

}  // namespace kb
