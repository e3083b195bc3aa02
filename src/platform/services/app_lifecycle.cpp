#include "platform/services/app_lifecycle.h"

#include <vector>

namespace kb {

void AppLifecycle::setFocused(bool focused) {
  if (focused == focused_ || held_) return;
  focused_ = focused;
  // A snapshot, so listeners may add or remove listeners while being told.
  std::vector<int> ids;
  for (auto& [id, _] : listeners_) ids.push_back(id);
  for (int id : ids) {
    auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    FocusListener call = it->second;
    call(focused);
  }
}

int AppLifecycle::onFocusChanged(FocusListener listener) {
  const int id = nextId_++;
  listeners_[id] = std::move(listener);
  return id;
}

void AppLifecycle::removeFocusListener(int id) {
  listeners_.erase(id);
}

}  // namespace kb
