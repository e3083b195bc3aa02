// Lets the player skip a typewriter reveal to its end: put on the text widget's object and bind
// a press (anywhere on the dialog) to SkipToEnd. The reveal into that widget then shows the rest
// of its text at once and ends.
#pragma once
#include "platform/core/component.h"

namespace kb {

class TypingSkip : public Component {
 public:
  void SkipToEnd() { requested_ = true; }

  // For the reveal: whether a skip was asked for since the last call, and forget it.
  bool takeRequest() {
    const bool r = requested_;
    requested_ = false;
    return r;
  }

 private:
  bool requested_ = false;
};

}  // namespace kb
