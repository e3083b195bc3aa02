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
  // On a screen taller than wide, with `portrait` set, the box sits at this anchor (a point of
  // the parent), pivot and position instead, at the same size: a column at the left of a wide
  // screen can go to the bottom of a phone held upright.
  bool portrait = false;
  glm::vec2 portraitAnchor{0.5f};
  glm::vec2 portraitPivot{0.5f};
  glm::vec2 portraitPosition{0.0f};
};

}  // namespace kb
