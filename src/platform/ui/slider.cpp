/*
 * Holds a slider's value within its range and mirrors it in the anchors of the fill and handle
 * rectangles. Changes pass through setValue, which clamps, stores, redraws and then notifies, so
 * listeners find the visuals already up to date. Creation clamps and redraws without raising the
 * event.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/ui_rect.h"

namespace kb {

float Slider::clamped(float v) const {
  // Sorting the bounds allows minValue above maxValue; std::clamp requires its low bound not to
  // exceed the high one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  v = clamped(v);
  // An unchanged value raises nothing, so a listener that sets the same value again doesn't loop.
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  onValueChanged.invoke(v);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // An inverted range works too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::onCreate() {
  value_ = clamped(value_);
  updateVisuals();
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;  // anchors are y-up: BottomToTop grows from anchor 0
  if (fillRect) {
    if (auto* r = fillRect->getComponent<UiRect>()) {
      // Reversed directions grow from the far edge: at t = 0.25 the fill spans 0.75 to 1 and the
      // handle sits at 0.75.
      r->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
      r->anchorMax[axis] = reversed ? 1.0f : t;
    }
  }
  if (handleRect) {
    if (auto* r = handleRect->getComponent<UiRect>())
      r->anchorMin[axis] = r->anchorMax[axis] = reversed ? 1.0f - t : t;
  }
  // The interface moved: the next look at its layout lays it out again.
  if ((fillRect || handleRect) && gameObject().engine()) gameObject().engine()->noteChange();
}

KB_ENUM(SliderDirection,
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

KB_COMPONENT(Slider) {
  t.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("SetValue", &Slider::setValue);
}

}  // namespace kb
