// An on-screen control's bridge to the virtual-input layer: the widget's press and release
// events are bound in the scene to these operations, which set the virtual button or axis Name.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class VirtualInput;

class CheckInput : public Component {
 public:
  std::string Name;

  void SetDownState();
  void SetUpState();
  void SetAxisPositiveState();
  void SetAxisNeutralState();
  void SetAxisNegativeState();
  // Part way, for a control that moves smoothly (the steering wheel): the axis is set to value.
  void SetAxisValue(float value);

 private:
  VirtualInput& layer() const;
};

}  // namespace kb
