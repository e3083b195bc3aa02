// Layout of an interface widget inside its parent rectangle: anchors, pivot, position, size.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace kb {

class UiRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  // A box wider or taller than its parent (less fitMargin reference units a side) is drawn
  // smaller, with everything in it, just enough to fit, and moved inside the parent: a dialog
  // made for a wide screen stays whole on a narrow phone.
  bool shrinkToFit = false;
  float fitMargin = 0.0f;
};

}  // namespace kb
