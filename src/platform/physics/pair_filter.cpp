/*
 * Decides whether two overlapping broadphase proxies become a pair, testing layer bits first, then
 * the bodies' ignore lists, then the kinds and trigger flags in their tags.
 */
#include "platform/physics/pair_filter.h"

#include "platform/physics/body_tag.h"

namespace kb {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
  if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
      (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
    return false;
  }
  auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  if (!a || !b) return true;
  if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
  const BodyTag* ta = tagOf(a);
  const BodyTag* tb = tagOf(b);
  if (!ta || !tb) return true;  // objects the layer does not own, e.g. debugging helpers
  // The order matters: two static bodies are refused even if one is a trigger, while a kinematic
  // body meeting a static trigger gets through.
  if (ta->kind == BodyKind::Dynamic || tb->kind == BodyKind::Dynamic) return true;
  if (ta->kind == BodyKind::Static && tb->kind == BodyKind::Static) return false;
  return ta->trigger || tb->trigger;
}

}  // namespace kb
