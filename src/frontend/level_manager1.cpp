/*
 * Turns stored progress into the state of the level buttons, then takes the player from a pick to
 * the gameplay scene. The settings store links the steps: unlock and done flags are read from it
 * to set up buttons and marks, a pick is written to it, and the hint is chosen by reading that
 * pick back. The pick must therefore be stored before the hint is refreshed. Objects the scene has
 * not assigned are skipped.
 */
#include "frontend/level_manager1.h"

#include "actors/flasher.h"
#include "ads/ads_manager.h"
#include "frontend/main_menu_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

void levelManager1::onStart() {
  LevelsUnlocking();
  // Switched off even if a level number is still stored from before; in this class it is
  // levelSetting that switches it on.
  if (Button* next = NextBtn.get()) next->interactable = false;
}

// Unlock and done keys count levels from 0, while keys::LevelNumber counts from 1: button 2 reads
// levelUnlockKey(series, 2) and stands for level 3.
void levelManager1::LevelsUnlocking() {
  Settings& store = settingsOf(engine());
  const int series = store.getInt(keys::SceneNumber);
  // Must come before the loop, which reads this key back for button 0.
  store.setInt(levelUnlockKey(series, 0), 1);  // the first level is always open
  for (std::size_t i = 0; i < levelButton.size(); ++i) {
    const std::string key = levelUnlockKey(store.getInt(keys::SceneNumber), static_cast<int>(i));
    const bool unlocked = store.getInt(key) == 1;
    log().plain((unlocked ? "levels_____" : "levels__False___") + key);
    if (Button* b = levelButton[i].get()) b->interactable = unlocked;
    const bool done = store.getInt(levelDoneKey(series, static_cast<int>(i))) == 1;
    if (i < LockMarks.size())
      if (GameObject* lock = LockMarks[i].get()) lock->setActive(!unlocked);
    // Each mark list is checked against its own size, as it may be shorter than levelButton. A
    // done flag on a locked level gives no tick.
    if (i < DoneMarks.size())
      if (GameObject* tick = DoneMarks[i].get()) tick->setActive(unlocked && done);
  }
}

// Leaves the stored pick and Next as they were. For 4 the text names level 3 as the one to finish;
// for 1 or less there is no level before it, so the plain sentence is used.
void levelManager1::LockedLevel(int levelNum) {
  buttonClick();
  Text* t = LevelHintTxt.get();
  if (!t) return;
  // Kept once, before the first red goes on; a second press would otherwise save the red as the
  // normal colour.
  if (!hintColourKept_) {
    hintColour_ = t->color;
    hintColourKept_ = true;
  }
  t->text = levelNum > 1 ? "Level " + std::to_string(levelNum) + " is locked: finish level " +
                               std::to_string(levelNum - 1) + " to open it."
                         : "This level is locked.";
  t->color = Color::rgb(0.89f, 0.29f, 0.23f);
}

// The number is stored and Next enabled whatever its value; the range check covers just the
// highlight, where level 3 means levelButton[2].
void levelManager1::levelSetting(int levelNum) {
  buttonClick();
  settingsOf(engine()).setInt(keys::LevelNumber, levelNum);
  // Only bound with 1..number of buttons; anything else highlights nothing.
  if (levelNum >= 1 && levelNum <= static_cast<int>(levelButton.size())) {
    if (Button* b = levelButton[levelNum - 1].get()) {
      GameObject* highlight = b->gameObject().child(0);
      if (Animator* anim = highlight ? highlight->getComponent<Animator>() : nullptr)
        anim->setEnabled(true);
    }
  }
  if (Button* next = NextBtn.get()) {
    next->interactable = true;
    if (auto* pulse = next->gameObject().getComponent<flasher>()) pulse->setEnabled(true);
  }
}

void levelManager1::LevelsHintSettings() {
  // Done before the index check, so the warning colour goes even when the text is left alone.
  if (Text* t = LevelHintTxt.get(); t && hintColourKept_) t->color = hintColour_;
  // Widened before subtracting, since the smallest int minus 1 would overflow an int.
  const long long index = settingsOf(engine()).getInt(keys::LevelNumber) - 1LL;  // any stored int
  // Before any pick (index -1) or after the series is done (one past the hints) the hint stays.
  if (index < 0 || index >= static_cast<long long>(LevelsHint.size())) return;
  if (Text* t = LevelHintTxt.get()) t->text = LevelsHint[static_cast<std::size_t>(index)];
}

// Hands over just the scene name; the picked level stays in the settings store under
// keys::LevelNumber.
void levelManager1::Next() {
  buttonClick();
  if (SceneLoader* loader = Loading.get()) loader->LoadLevel("GamePlay");
  requestAd(engine(), adLocation::Loading);
}

// The sound belongs to the menu controller; with none registered the press is silent and the
// caller carries on.
void levelManager1::buttonClick() {
  if (MainMenuController* menu = MainMenuController::instance(engine()).get()) menu->buttonClick();
}

KB_COMPONENT(levelManager1) {
  t.field("levelButton", &levelManager1::levelButton)
      .field("LevelsHint", &levelManager1::LevelsHint)
      .field("NextBtn", &levelManager1::NextBtn)
      .field("LevelHintTxt", &levelManager1::LevelHintTxt)
      .field("Loading", &levelManager1::Loading)
      .field("LockMarks", &levelManager1::LockMarks)
      .field("DoneMarks", &levelManager1::DoneMarks)
      .op("LevelsUnlocking", &levelManager1::LevelsUnlocking)
      .op("levelSetting", &levelManager1::levelSetting)
      .op("LevelsHintSettings", &levelManager1::LevelsHintSettings)
      .op("Next", &levelManager1::Next)
      .op("buttonClick", &levelManager1::buttonClick)
      .op("LockedLevel", &levelManager1::LockedLevel);
}

}  // namespace kb
