// What the back key (Escape, a phone's back key) does while this widget is shown: the topmost
// shown widget with one gets the press (a paused level resumes, a dialog closes, a menu panel
// goes back one screen). An empty action still takes the press, so nothing beneath reacts.
#pragma once
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class BackAction : public Component {
 public:
  Signal onBack;

  void back();
};

}  // namespace kb
