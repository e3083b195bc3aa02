// What the physics layer knows about a Bullet collision object; hung on its user pointer so
// that contacts, sweeps and rays can name the body they touched.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_types.h"

namespace kb {

struct BodyTag {
  BodyId id = BodyId::None;
  std::uint64_t userId = 0;
  BodyKind kind = BodyKind::Static;
  bool trigger = false;
  // Velocity at the start of the last step, so contact events report the speed of impact
  // rather than what is left after the solver has resolved it.
  btVector3 linearBefore{0, 0, 0};
  btVector3 angularBefore{0, 0, 0};
};

inline const BodyTag* tagOf(const btCollisionObject* object) {
  return object ? static_cast<const BodyTag*>(object->getUserPointer()) : nullptr;
}

}  // namespace kb
