// A hint shown on one level only (the keyboard keys on the first): its object is shown once the
// level has started (the objective closed) and hidden again after `seconds` of play, on any
// other level, and while the level is paused.
#pragma once
#include "platform/core/component.h"

namespace kb {

class LevelHint : public Component {
 public:
  int level = 1;          // 1-based level number
  float seconds = 20.0f;  // of play
  Ref<GameObject> hint;   // the object shown

  void update() override;
  void onStart() override;

 private:
  void show(bool shown);

  float played_ = 0.0f;
  int shown_ = -1;
};

}  // namespace kb
