// The level-selection panel: unlocks the series' first level, lets the player pick only unlocked
// levels, stores the pick in "Level_Number", shows its hint, and starts it behind the loading
// screen once Next (pulsing from the first pick) is pressed.
#pragma once
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/services/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace kb {

class levelManager1 : public Component {
 public:
  std::vector<Ref<Button>> levelButton;  // element i: the level numbered i + 1
  std::vector<std::string> LevelsHint;   // element n - 1: the hint of level n
  Ref<Button> NextBtn;                   // carries a disabled flasher
  Ref<Text> LevelHintTxt;
  Ref<SceneLoader> Loading;
  // Per level, optional: a lock shown over a locked level's button (pressing it calls
  // LockedLevel) and a tick shown on a completed one.
  std::vector<Ref<GameObject>> LockMarks;
  std::vector<Ref<GameObject>> DoneMarks;

  void onStart() override;

  void LevelsUnlocking();
  void levelSetting(int levelNum);
  void LevelsHintSettings();
  void Next();
  void buttonClick();
  // A press on a locked level: says in the hint line what opens it.
  void LockedLevel(int levelNum);

 private:
  Color hintColour_;
  bool hintColourKept_ = false;
};

}  // namespace kb
