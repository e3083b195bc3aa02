/*
 * Keeps a current and a resting position for a panel and eases the first towards the second every
 * frame. Opening displaces the current position by a whole screen, closing moves the resting one,
 * and apply() copies the result to the rectangle.
 */
#include "actors/ui_slide_in.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace kb {

KB_ENUM(UiSlideType, {{"FromBottom", 0}, {"FromTop", 1}, {"FromLeft", 2}, {"FromRight", 3}});

// The step depends on t alone: at 0.5 half of the gap is covered, at 0.2 only 0.104 of it, and at
// 0 nothing moves.
float UI_SlideIn::SmoothStep(float from, float to, float t) {
  const float c = std::clamp(t, 0.0f, 1.0f);
  return from + (to - from) * (3.0f * c * c - 2.0f * c * c * c);
}

glm::vec2 UI_SlideIn::screen() const {
  return engine().service<UiSystem>().screenSize();
}

void UI_SlideIn::apply() {
  if (rectObject) rectObject->anchoredPosition = startingPosition;
}

void UI_SlideIn::onCreate() {
  rectObject = gameObject().getComponent<UiRect>();
  // Must happen before the first OpenWindow, which would otherwise displace the panel from 0 and
  // not from its laid-out place.
  if (rectObject) startingPosition = anchoredPosition = rectObject->anchoredPosition;
}

void UI_SlideIn::OpenWindow() {
  const glm::vec2 s = screen();
  switch (slideType) {
    case SlideType::FromBottom:
      startingPosition.y -= s.y;
      break;
    case SlideType::FromTop:
      startingPosition.y += s.y;
      break;
    case SlideType::FromLeft:
      startingPosition.x -= s.x;
      break;
    case SlideType::FromRight:
      startingPosition.x += s.x;
      break;
  }
  apply();
}

void UI_SlideIn::CloseWindow() {
  // Only the target changes and update() does the moving. On a screen 1080 high the target is
  // 1350, so a panel that came from the bottom also leaves upwards.
  anchoredPosition.y = screen().y * 1.25f;
}

void UI_SlideIn::update() {
  if (slideType == SlideType::FromLeft || slideType == SlideType::FromRight)
    startingPosition.x = SmoothStep(startingPosition.x, anchoredPosition.x, smooth);
  else
    startingPosition.y = SmoothStep(startingPosition.y, anchoredPosition.y, smooth);
  apply();
}

KB_COMPONENT(UI_SlideIn) {
  t.field("slideType", &UI_SlideIn::slideType)
      .field("smooth", &UI_SlideIn::smooth)
      .op("OpenWindow", &UI_SlideIn::OpenWindow)
      .op("CloseWindow", &UI_SlideIn::CloseWindow);
}

}  // namespace kb
