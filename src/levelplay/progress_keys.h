// Names of every saved-settings key the game reads or writes, so each screen spells a
// key one way. All are ints except G_Sound and G_Music, which are floats.
#pragma once

#include <string>

namespace keys {

inline constexpr const char* LevelNumber = "Level_Number";
inline constexpr const char* LevelCompleted = "Level_Completed";
inline constexpr const char* SceneNumber = "SceneNumber";  // never written: reads as 0
inline constexpr const char* Cash = "Cash";
inline constexpr const char* EquipedItem = "EquipedItem";  // chosen car or model
inline constexpr const char* EquipeItem = "EquipeItem";    // equipped item
inline constexpr const char* CurrentItem = "CurrentItem";  // written with EquipeItem
inline constexpr const char* Sound = "Sound";              // never written: reads as 0
inline constexpr const char* Privacy = "Privacy";
inline constexpr const char* ConsentSet = "ConsentSet";
inline constexpr const char* GSound = "G_Sound";  // float
inline constexpr const char* GMusic = "G_Music";  // float

inline constexpr const char* LevelUnlockPrefix = "levels_";
inline constexpr const char* BuyItemPrefix = "BuyItem_";

}  // namespace keys

// 1 when the level with this 0-based index of this series is unlocked: "levels_0_0" is the
// first level of series 0.
inline std::string levelUnlockKey(int series, int index) {
  return keys::LevelUnlockPrefix + std::to_string(series) + "_" + std::to_string(index);
}

// 1 when the model or item with this 0-based index is owned; the three store screens share it.
inline std::string buyItemKey(int index) {
  return keys::BuyItemPrefix + std::to_string(index);
}
