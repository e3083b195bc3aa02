#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/physics/body_tag.h"
#include "platform/physics/bullet_convert.h"

namespace kb {
namespace {

// A new pair counts as touching once a point is this close; an old one stays touching while
// Bullet keeps any point at all, so resting bodies that jitter do not flicker in and out.
constexpr float kEnterDistance = 0.005f;

// A dynamic body answers with the velocities PhysicsWorld::step saved in its tag before
// simulating, since by now the solver has already changed the current ones through the impact. An
// object that is not a rigid body counts as still.
glm::vec3 velocityAt(const btCollisionObject* object, const BodyTag& tag, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (!body) return glm::vec3(0.0f);
  const btVector3 r = point - body->getCenterOfMassPosition();
  if (tag.kind == BodyKind::Dynamic) return toGlm(tag.linearBefore + tag.angularBefore.cross(r));
  return toGlm(body->getVelocityInLocalPoint(r));
}

}  // namespace

ContactTracker::ContactTracker() {
  constexpr std::size_t kPairs = 64;
  touching_.reserve(kPairs);
  next_.reserve(kPairs);
  began_.reserve(kPairs / 4);
  ended_.reserve(kPairs / 4);
}

// Gives the same key for both orders of a pair, as Bullet may swap the bodies: 7 and 3, or 3 and
// 7, both give 7 in the high half and 3 in the low.
std::uint64_t ContactTracker::key(BodyId a, BodyId b) {
  auto lo = static_cast<std::uint64_t>(std::min(a, b));
  auto hi = static_cast<std::uint64_t>(std::max(a, b));
  return (hi << 32) | lo;
}

void ContactTracker::update(btDispatcher& dispatcher) {
  began_.clear();
  ended_.clear();
  next_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int m = 0; m < count; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const BodyTag* a = tagOf(manifold->getBody0());
    const BodyTag* b = tagOf(manifold->getBody1());
    if (!a || !b) continue;
    const std::uint64_t k = key(a->id, b->id);
    if (holds(next_, k)) continue;  // a second manifold of the same pair

    int deepest = 0;
    for (int i = 1; i < points; ++i) {
      if (manifold->getContactPoint(i).getDistance() <
          manifold->getContactPoint(deepest).getDistance()) {
        deepest = i;
      }
    }
    const btManifoldPoint& pt = manifold->getContactPoint(deepest);
    auto was = findSorted(touching_, k);
    if (was == touching_.end() && pt.getDistance() > kEnterDistance) continue;

    ContactEvent e;
    e.kind = (a->trigger || b->trigger) ? ContactKind::Trigger : ContactKind::Collision;
    e.bodyA = a->id;
    e.bodyB = b->id;
    e.userA = a->userId;
    e.userB = b->userId;
    const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
    e.point = toGlm(point);
    e.normal = toGlm(pt.m_normalWorldOnB);
    e.relativeVelocity =
        velocityAt(manifold->getBody0(), *a, point) - velocityAt(manifold->getBody1(), *b, point);
    if (was == touching_.end()) began_.push_back(e);
    next_.emplace_back(k, Pair{e, false});
  }
  // Bullet now and then rebuilds a manifold empty for one step while two bodies stay pressed
  // together (a car against a wall); a pair ends only after two steps without points.
  const std::size_t seen = next_.size();
  for (const auto& [k, pair] : touching_) {
    // A copy of the key: a lambda may not capture a structured binding before C++20's fix
    // reached every compiler (clang 14 refuses it).
    const auto key = k;
    if (std::any_of(next_.begin(), next_.begin() + static_cast<std::ptrdiff_t>(seen),
                    [key](const auto& n) { return n.first == key; }))
      continue;
    if (pair.missed) {
      ended_.push_back(pair.event);
    } else {
      next_.emplace_back(k, Pair{pair.event, true});
    }
  }
  std::sort(next_.begin(), next_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  touching_.swap(next_);
}

// Erasing keeps the rest sorted; events already in began_ and ended_ stay until the next update.
void ContactTracker::forget(BodyId body) {
  std::erase_if(touching_, [body](const auto& entry) {
    return entry.second.event.bodyA == body || entry.second.event.bodyB == body;
  });
}

void ContactTracker::forget(BodyId a, BodyId b) {
  if (auto it = findSorted(touching_, key(a, b)); it != touching_.end()) touching_.erase(it);
}

ContactTracker::PairList::iterator ContactTracker::findSorted(PairList& list, std::uint64_t k) {
  auto it = std::lower_bound(list.begin(), list.end(), k,
                             [](const auto& p, std::uint64_t want) { return p.first < want; });
  return it != list.end() && it->first == k ? it : list.end();
}

bool ContactTracker::holds(const PairList& list, std::uint64_t k) {
  return std::any_of(list.begin(), list.end(), [k](const auto& p) { return p.first == k; });
}

}  // namespace kb
