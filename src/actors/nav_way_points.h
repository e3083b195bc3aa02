// A level character that patrols its way points on the navigation mesh while the player is far,
// and turns on the player for good once the player comes near: it runs at them, stops short and
// idles there, facing them through its AILook.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {
class NavMeshAgent;
class Animator;
}  // namespace kb

class NavWayPoints : public kb::Component {
 public:
  std::vector<kb::Ref<kb::GameObject>> wayPoints;
  int wayPointIndex = 0;
  bool IsReach = false;
  bool IsAttack = false;
  bool IsEnemyGotFirstBullet = false;

  kb::NavMeshAgent* NavAgent = nullptr;
  kb::Ref<kb::GameObject> PlayerTransform;

  void onStart() override;
  void update() override;

 private:
  float distanceToPlayer() const;
  void chase();
  void setAnimation(bool run);

  kb::Animator* animator_ = nullptr;
  // Checked before use: either may be destroyed on its own.
  kb::Ref<kb::Component> agentRef_, animatorRef_;
  bool started_ = false;
};
