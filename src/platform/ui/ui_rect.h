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
};

}  // namespace kb
