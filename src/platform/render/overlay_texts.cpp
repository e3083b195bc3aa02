#include "platform/render/overlay_texts.h"

namespace kb {

namespace {
std::vector<std::string>& pool() {
  static std::vector<std::string> strings;
  return strings;
}
}  // namespace

void recycleOverlay(std::vector<OverlayItem>& items) {
  auto& strings = pool();
  // Last first, so the first text taken next frame gets the buffer of the first one now.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (auto* t = std::get_if<OverlayText>(&*it)) {
      strings.push_back(std::move(t->text));
      strings.back().clear();
    }
  items.clear();
}

void reserveRecycledTexts(std::size_t items) {
  pool().reserve(items);
}

std::string recycledText() {
  auto& strings = pool();
  if (strings.empty()) return {};
  std::string s = std::move(strings.back());
  strings.pop_back();
  return s;
}

}  // namespace kb
