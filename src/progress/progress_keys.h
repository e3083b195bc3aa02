// The saved-settings keys of the game's progress, spelled once.
#pragma once
#include <string>

namespace kb {

namespace keys {
inline constexpr const char* LevelNumber = "Level_Number";
inline constexpr const char* LevelCompleted = "Level_Completed";
inline constexpr const char* SceneNumber = "SceneNumber";
inline constexpr const char* Cash = "Cash";
inline constexpr const char* EquipedItem = "EquipedItem";
inline constexpr const char* EquipeItem = "EquipeItem";
inline constexpr const char* CurrentItem = "CurrentItem";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Privacy = "Privacy";
inline constexpr const char* ConsentSet = "ConsentSet";
inline constexpr const char* GSound = "G_Sound";
inline constexpr const char* GMusic = "G_Music";
// 1 once the shared "BuyItem_" keys have been split into the three stores' own keys.
inline constexpr const char* OwnershipSplit = "Ownership_Split";
}  // namespace keys

// "levels_<series>_<index>": 1 when that level is unlocked.
inline std::string levelUnlockKey(int series, int index) {
  return "levels_" + std::to_string(series) + "_" + std::to_string(index);
}

// "Level_Done_<series>_<index>": 1 once that level has been completed (level selection ticks it).
inline std::string levelDoneKey(int series, int index) {
  return "Level_Done_" + std::to_string(series) + "_" + std::to_string(index);
}

// "BuyItem_<index>": 1 when that car of the car store is owned.
inline std::string buyItemKey(int index) {
  return "BuyItem_" + std::to_string(index);
}

// "ModelUnlocked_<index>": 1 when that model of the model selection screen is unlocked.
inline std::string modelUnlockedKey(int index) {
  return "ModelUnlocked_" + std::to_string(index);
}

// "ItemOwned_<index>": 1 when that item of the item store is owned.
inline std::string itemOwnedKey(int index) {
  return "ItemOwned_" + std::to_string(index);
}

}  // namespace kb

// Game code outside the kb namespace spells keys the same way.
namespace keys = kb::keys;
using kb::buyItemKey;
using kb::itemOwnedKey;
using kb::levelDoneKey;
using kb::levelUnlockKey;
using kb::modelUnlockedKey;
