// A level's own objective text: when the level's content comes into play at the start of the
// level, it becomes the text the level controller types into the objective dialog (the typing
// reads the text after its first short wait, so it sees this one). A retried level shows only
// `line`, on a banner over play.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class LevelBriefing : public Component {
 public:
  std::string objective;
  std::string line;  // the objective in one line, shown instead when the level is retried

  void onEnable() override;
};

}  // namespace kb
