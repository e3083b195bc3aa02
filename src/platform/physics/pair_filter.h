// Broadphase filter: which pairs of bodies the narrowphase looks at at all.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace kb {

// Layers and masks must agree both ways; bodies told to ignore each other never pair; and two
// bodies that cannot move each other (static or kinematic, neither a trigger) are skipped so a
// character among hundreds of static props costs nothing in the step.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace kb
