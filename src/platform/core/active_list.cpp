/*
 * Lets the list change while it is walked by index: during a walk a removal only nulls its slot
 * and an addition waits in added_. settle, run when the outermost walk ends, erases the nulls and
 * appends the waiting members in order.
 */
#include "platform/core/active_list.h"

#include <algorithm>

namespace kb {

void ActiveList::add(Component* c) {
  if (walking_ > 0)
    added_.push_back(c);
  else
    items_.push_back(c);
}

void ActiveList::remove(Component* c) {
  // A member added and removed within one walk is still waiting here, so it leaves no hole.
  if (auto it = std::find(added_.begin(), added_.end(), c); it != added_.end()) {
    added_.erase(it);
    return;
  }
  auto it = std::find(items_.begin(), items_.end(), c);
  if (it == items_.end()) return;
  if (walking_ > 0) {
    *it = nullptr;
    ++holes_;
  } else {
    items_.erase(it);
  }
}

bool ActiveList::contains(const Component* c) const {
  return std::find(items_.begin(), items_.end(), c) != items_.end() ||
         std::find(added_.begin(), added_.end(), c) != added_.end();
}

void ActiveList::settle() {
  if (holes_ > 0) {
    std::erase(items_, nullptr);
    holes_ = 0;
  }
  items_.insert(items_.end(), added_.begin(), added_.end());
  added_.clear();
}

}  // namespace kb
