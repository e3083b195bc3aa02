// The stars the player has earned, shown where levels are chosen: on each level's tile in level
// selection (a row of three stars per tile) and as the series' total on the main menu.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace kb {

class LevelStars : public Component {
 public:
  // Element i: the star row of the level numbered i + 1, shown while that level is unlocked; star
  // k of a row is its child k, and that star's child 0 is the filled star shown once earned.
  std::vector<Ref<GameObject>> Rows;
  Ref<Text> TotalText;  // "12 / 30"
  int Levels = 10;

  void onEnable() override;
};

}  // namespace kb
