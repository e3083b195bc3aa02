// Two-state widgets with a value-change event: a toggle (on/off) and a slider (a number in range).
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class Toggle : public Component {
 public:
  bool isOn = true;
  Signal onValueChanged;  // reports the new bool

  // Sets the state; the event runs only when the state changes.
  void setIsOn(bool on);
};

class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Signal onValueChanged;  // reports the new float

  float value() const { return value_; }
  // Clamps into the range (and rounds with whole numbers); the event runs on a change.
  void setValue(float v);
  void onCreate() override;  // brings a designer-set value into range

  float value_ = 0.0f;  // designer-set start value, read through registration
};

}  // namespace kb
