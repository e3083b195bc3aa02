// The root of an interface: the resolution its layout is designed for, and its drawing order.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace kb {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  int sortOrder = 0;
  // 0 scales with the screen's width, 1 with its height; between, a blend of the two in log
  // space, so a 16:9 screen and a tall phone both keep the layout readable.
  float matchWidthOrHeight = 0.5f;
  // Scales by the screen's shorter side over the reference's instead (matchWidthOrHeight is then
  // unused): a landscape screen and a portrait phone of the same width get the same sizes.
  bool scaleWithShorterSide = false;
};

// Fades and disables a whole group of widgets at once.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace kb
