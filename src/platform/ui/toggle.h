// An on/off widget with a value-change event; its check mark shows only while it is on.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class GameObject;

class Toggle : public Component {
 public:
  bool isOn = true;
  bool interactable = true;
  // The check mark: an object drawn only while on. Without one the toggle draws its own mark.
  Ref<GameObject> graphic;
  Signal onValueChanged;  // reports the new bool

  // Sets the state; the event runs only when the state changes.
  void setIsOn(bool on);
};

}  // namespace kb
