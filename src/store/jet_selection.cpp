/*
 * Runs a showroom screen where arrayIndex is the model on show and the buttons, name and camera
 * follow it. onEnable prepares the stored ownership and draws the first state; Next and Previous
 * go through step, and lateUpdate moves the camera. Buy only opens a dialog: Yes records the
 * unlock, and Select then stores the choice. Ownership and choice live in Settings, so they must
 * be written before the buttons that depend on them are drawn.
 */
#include "store/jet_selection.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"
#include "store/showroom.h"
#include "store/store_common.h"

namespace kb {

namespace {

constexpr int kUnlockAfterLevel = 4;

void showButton(const Ref<Button>& button, bool shown) {
  if (Button* b = button.get()) b->gameObject().setActive(shown);
}

// An empty reference or an object without a Button is skipped, so a scene may leave a step button
// out.
void setInteractable(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.get())
    if (Button* b = o->getComponent<Button>()) b->interactable = on;
}

}  // namespace

Settings& JetSelection::settings() const {
  return settingsOf(engine());
}

int JetSelection::count() const {
  return showroom::count(Items, ModelSpecs.size());
}

// The range is tested first, so ownership is not looked up for an index that has no model.
bool JetSelection::unlockedOnShow() const {
  return arrayIndex >= 0 && arrayIndex < count() &&
         isOwned(settings(), log(), Shelf::Models, arrayIndex);
}

// With Items at 6, index 5 turns Next off and index 0 turns Previous off; a single model turns off
// both.
void JetSelection::greyStepButtons() {
  setInteractable(nextButton, arrayIndex != Items - 1);
  setInteractable(previousButton, arrayIndex != 0);
}

void JetSelection::showName() {
  showroom::showName(NameText.get(), ModelNames, arrayIndex);
}

// An unlocked model on show: the selected one shows the SELECTED indicator where Select stood,
// any other Select; Unlock goes either way.
void JetSelection::showUnlockedButtons() {
  showroom::showChoice(settings(), arrayIndex, buyButton, selectButton, selectedButton);
}

void JetSelection::onEnable() {
  showroom::reportShortShelf(log(), "JetSelection", Items, ModelSpecs.size());
  splitOwnership(settings(), log());
  // The first model is granted at each opening, before unlockedOnShow reads ownership below, so
  // one model can be selected even with no progress.
  setOwned(settings(), Shelf::Models, 0);
  showButton(Play, false);
  if (unlockedOnShow()) showUnlockedButtons();
  storedIndex(settings(), log(), keys::EquipedItem, count());
  showName();
  greyStepButtons();
}

void JetSelection::lateUpdate() {
  // The index is checked before it reaches ModelSpecs; out of range, the camera stays where it is.
  if (arrayIndex < 0 || arrayIndex >= count()) return;
  showroom::glideCamera(StoreCamera.get(), ModelSpecs[arrayIndex].itemPos, cameraOffset,
                        time().deltaTime);
}

// Play is never shown on this screen; the buttons follow the model on show.
void JetSelection::step(int delta) {
  // The buttons are redrawn only when showroom::step returns true; the name and the greyed ends
  // are refreshed either way.
  if (showroom::step(arrayIndex, delta, Items)) {
    showButton(Play, false);
    if (unlockedOnShow()) {
      showUnlockedButtons();
    } else {
      setShown(buyButton, true);
      setShown(selectButton, false);
      setShown(selectedButton, false);
    }
  }
  showName();
  greyStepButtons();
}

void JetSelection::Next() {
  BtnSoundControl();
  log().plain("Next" + std::to_string(settings().getInt(keys::LevelNumber)));
  step(+1);
}

void JetSelection::Previous() {
  BtnSoundControl();
  step(-1);
}

void JetSelection::Buy() {
  BtnSoundControl();
  // The stored level must exceed 4: a 4 opens NECMessage, a 5 opens the confirmation. Nothing is
  // unlocked here.
  if (settings().getInt(keys::LevelNumber) > kUnlockAfterLevel) {
    if (Text* t = ConfirmText.get()) {
      // A model with no entry in ModelNames gives "Unlock the model for free?".
      const bool named = arrayIndex >= 0 && arrayIndex < static_cast<int>(ModelNames.size());
      t->text =
          "Unlock the " + (named ? ModelNames[arrayIndex] : std::string("model")) + " for free?";
    }
    setShown(ConfirmBuy, true);
  } else
    setShown(NECMessage, true);
  // The overlay hides behind either dialog; Yes, No and OKButton each bring it back.
  setShown(hud, false);
}

void JetSelection::Yes() {
  BtnSoundControl();
  // Only a model that is on show, and only while progress allows it: the dialog is not the
  // gate, so a binding that reaches Yes another way unlocks nothing it should not.
  if (arrayIndex >= 0 && arrayIndex < count() &&
      settings().getInt(keys::LevelNumber) > kUnlockAfterLevel) {
    // Unlocking does not select: EquipedItem is left alone here, so the player still presses
    // Select.
    setOwned(settings(), Shelf::Models, arrayIndex);
    showUnlockedButtons();
  }
  setShown(ConfirmBuy, false);
  setShown(hud, true);
}

void JetSelection::No() {
  BtnSoundControl();
  setShown(hud, true);
  setShown(ConfirmBuy, false);
}

void JetSelection::OKButton() {
  BtnSoundControl();
  setShown(NECMessage, false);
  setShown(hud, true);
}

void JetSelection::Select() {
  BtnSoundControl();
  if (!unlockedOnShow()) return;
  // Stored before the redraw, because showUnlockedButtons takes the selected model from the
  // settings.
  settings().setInt(keys::EquipedItem, arrayIndex);
  showUnlockedButtons();
}

void JetSelection::BtnSoundControl() {
  menuClick(engine());
}

std::string JetSelection::check(const JetSelection& s) {
  return showroom::checkShelf(s.Items, s.ModelSpecs.size(), s.arrayIndex, "model");
}

KB_RECORD(SelectedModelCharacteristics) {
  t.field("itemPos", &SelectedModelCharacteristics::itemPos);
}

KB_COMPONENT(JetSelection) {
  t.field("buyButton", &JetSelection::buyButton)
      .field("selectButton", &JetSelection::selectButton)
      .field("selectedButton", &JetSelection::selectedButton)
      .field("NECMessage", &JetSelection::NECMessage)
      .field("ConfirmBuy", &JetSelection::ConfirmBuy)
      .field("nextButton", &JetSelection::nextButton)
      .field("previousButton", &JetSelection::previousButton)
      .field("hud", &JetSelection::hud)
      .field("StoreCamera", &JetSelection::StoreCamera)
      .field("cameraOffset", &JetSelection::cameraOffset)
      .field("ModelSpecs", &JetSelection::ModelSpecs)
      .field("arrayIndex", &JetSelection::arrayIndex)
      .field("Items", &JetSelection::Items)
      .field("Play", &JetSelection::Play)
      .field("ModelNames", &JetSelection::ModelNames)
      .field("NameText", &JetSelection::NameText)
      .field("ConfirmText", &JetSelection::ConfirmText)
      .op("Next", &JetSelection::Next)
      .op("Previous", &JetSelection::Previous)
      .op("Buy", &JetSelection::Buy)
      .op("Yes", &JetSelection::Yes)
      .op("No", &JetSelection::No)
      .op("OKButton", &JetSelection::OKButton)
      .op("Select", &JetSelection::Select)
      .op("BtnSoundControl", &JetSelection::BtnSoundControl)
      .check(&JetSelection::check);
}

}  // namespace kb
