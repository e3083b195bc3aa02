#include "platform/render/overlay_texts.h"

namespace kb {

void OverlayTexts::recycle(std::vector<OverlayItem>& items) {
  // Last first, so the first text taken next frame gets the buffer of the first one now.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (auto* t = std::get_if<OverlayText>(&*it)) {
      spare_.push_back(std::move(t->text));
      spare_.back().clear();
    }
  items.clear();
}

void OverlayTexts::reserve(std::size_t items) {
  spare_.reserve(items);
}

std::string OverlayTexts::take() {
  if (spare_.empty()) return {};
  std::string s = std::move(spare_.back());
  spare_.pop_back();
  return s;
}

}  // namespace kb
