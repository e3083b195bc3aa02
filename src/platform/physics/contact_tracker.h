// Turns Bullet's persistent contact manifolds into begin/end events, once per pair.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/physics_types.h"

class btDispatcher;

namespace kb {

class ContactTracker {
 public:
  // Room for the pairs of a busy scene up front: a new pair then costs no allocation.
  ContactTracker();
  // Reads every manifold after a step and fills began/ended with the pairs whose state changed.
  void update(btDispatcher& dispatcher);

  // Drops every pair with this body, without an event (it was removed or stopped colliding).
  void forget(BodyId body);
  void forget(BodyId a, BodyId b);

  const std::vector<ContactEvent>& began() const { return began_; }
  const std::vector<ContactEvent>& ended() const { return ended_; }

 private:
  static std::uint64_t key(BodyId a, BodyId b);

  struct Pair {
    ContactEvent event;
    bool missed = false;  // no points in the last step; ends if none in this one either
  };

  // Flat lists that keep their space between steps: touching_ sorted by key, next_ being built.
  using PairList = std::vector<std::pair<std::uint64_t, Pair>>;
  static PairList::iterator findSorted(PairList& list, std::uint64_t k);
  static bool holds(const PairList& list, std::uint64_t k);
  PairList touching_;
  PairList next_;
  std::vector<ContactEvent> began_;
  std::vector<ContactEvent> ended_;
};

}  // namespace kb
