#include "platform/ui/toggle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_builder.h"

namespace kb {

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  onValueChanged.invoke(on);
}

void Slider::setValue(float v) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.invoke(v);
}

void Slider::onCreate() {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value_ = std::clamp(value_, lo, hi);
  if (wholeNumbers) value_ = std::round(value_);
}

KB_COMPONENT(Toggle) {
  t.field("isOn", &Toggle::isOn).field("onValueChanged", &Toggle::onValueChanged).op("SetIsOn", &Toggle::setIsOn);
}

KB_COMPONENT(Slider) {
  t.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("SetValue", &Slider::setValue);
}

}  // namespace kb
