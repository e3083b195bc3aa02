// The level's missions, the children of this object in order; one plays at a time.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace kb {

class MissionController : public Component {
 public:
  static Ref<MissionController>& instance(Engine& engine);

  std::vector<Ref<GameObject>> Missions;
  int MissionNum = 0;

  void onStart() override;
  // Callers raise MissionNum first: the previous mission ends, mission MissionNum begins.
  void OnMissionStart();
};

}  // namespace kb
