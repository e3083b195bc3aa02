// Press, release and click of a pointer on a widget: on-screen pedals and steering buttons
// bind their press and release to operations and hold while pressed.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class PointerEvents : public Component {
 public:
  Signal onPointerDown;
  Signal onPointerUp;     // the release of a press that began here, wherever the pointer is
  Signal onPointerClick;  // a release over the widget the press began on

  void pointerDown();
  void pointerUp();
  void pointerClick();
};

}  // namespace kb
