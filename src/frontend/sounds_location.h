// The sound cues the scenes ask the sound controller for (SoundsManager::Play_Sound).
#pragma once

namespace kb {

enum class SoundsLocation : int {
  MainMenu = 0,
  GamePlayMusic = 1,
  LevelSelection = 2,
  Store = 3,
  Pause = 4,
  LevelComplete = 5,
  LevelFail = 6,
  pickup = 7,
  ButtonSound = 8,
  Resume = 9,
};

}  // namespace kb
