// Slides an interface panel in from a screen edge when it is enabled (or opened) and, for the
// top and bottom kinds, out again when closed, easing a fixed share of the gap each frame.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace kb {

class UiRect;

enum class UiSlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

class UI_SlideIn : public Component {
 public:
  using SlideType = UiSlideType;

  SlideType slideType = SlideType::FromBottom;
  UiRect* rectObject = nullptr;      // own rectangle, set on creation
  glm::vec2 anchoredPosition{0.0f};  // where the panel comes to rest
  glm::vec2 startingPosition{0.0f};  // where it is now
  float smooth = 0.0f;               // easing factor per frame

  // from + (to - from) * h, with c = t clamped to 0..1 and h = 3c^2 - 2c^3.
  static float SmoothStep(float from, float to, float t);

  void OpenWindow();
  void CloseWindow();

  void onCreate() override;
  void onEnable() override { OpenWindow(); }
  void update() override;

 private:
  glm::vec2 screen() const;
  void apply();
};

}  // namespace kb
