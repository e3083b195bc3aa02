// A story text per level, kept in the scene for the designers; the game does not read it.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class StoryOfGame : public Component {
 public:
  std::string Level_1, Level_2, Level_3, Level_4, Level_5, Level_6, Level_7, Level_8, Level_9, Level_10;
};

}  // namespace kb
