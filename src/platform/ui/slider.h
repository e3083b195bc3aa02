// A number in a range set by dragging along a bar (volume, sensitivity).
//
// Drawing: when the scene names `fillRect` and/or `handleRect` (child objects with a UiRect and
// an Image), the slider moves their anchors along its axis and they draw themselves. Without
// them the interface draws a flat track, fill and handle of its own over the slider's rectangle.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class GameObject;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<GameObject> fillRect;
  Ref<GameObject> handleRect;
  Signal onValueChanged;  // reports the new float

  float value() const { return value_; }
  // Clamps into the range (and rounds with whole numbers); the event runs on a change.
  void setValue(float v);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float t);
  void onCreate() override;  // brings a designer-set value into range
  // Moves the fill and handle children to the current value (the layout pass calls it too).
  void updateVisuals();

  float value_ = 0.0f;  // designer-set start value, read through registration

 private:
  float clamped(float v) const;
};

}  // namespace kb
