// A level's own objective text: when the level's content comes into play at the start of the
// level, it becomes the text the level controller types into the objective dialog (the typing
// reads the text after its first short wait, so it sees this one).
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class LevelBriefing : public Component {
 public:
  std::string objective;

  void onEnable() override;
};

}  // namespace kb
