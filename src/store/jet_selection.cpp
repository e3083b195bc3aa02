#include "store/jet_selection.h"

#include <algorithm>

#include "levelplay/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "store/store_common.h"

namespace kb {

namespace {

constexpr float kCameraDistance = 15.0f;
constexpr float kCameraSpeed = 5.0f;
constexpr int kUnlockAfterLevel = 4;

float lerp01(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

void showButton(const Ref<Button>& button, bool shown) {
  if (Button* b = button.get()) b->gameObject().setActive(shown);
}

void setInteractable(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.get())
    if (Button* b = o->getComponent<Button>()) b->interactable = on;
}

}  // namespace

Settings& JetSelection::settings() const {
  return settingsOf(engine());
}

int JetSelection::count() const {
  return std::clamp(Items, 0, static_cast<int>(ModelSpecs.size()));
}

bool JetSelection::unlockedOnShow() const {
  return arrayIndex >= 0 && arrayIndex < count() &&
         isOwned(settings(), log(), Shelf::Models, arrayIndex);
}

void JetSelection::greyStepButtons() {
  setInteractable(nextButton, arrayIndex != Items - 1);
  setInteractable(previousButton, arrayIndex != 0);
}

void JetSelection::showName() {
  if (Text* t = NameText.get())
    if (arrayIndex >= 0 && arrayIndex < static_cast<int>(ModelNames.size()))
      t->text = ModelNames[arrayIndex];
}

// An unlocked model on show: the selected one shows the SELECTED indicator where Select stood,
// any other Select; Unlock goes either way.
void JetSelection::showUnlockedButtons() {
  const bool selected = settings().getInt(keys::EquipedItem) == arrayIndex;
  setShown(buyButton, false);
  setShown(selectButton, !selected);
  setShown(selectedButton, selected);
}

void JetSelection::onEnable() {
  engine().time().timeScale = 1.0f;
  if (Items > static_cast<int>(ModelSpecs.size()))
    log().error("JetSelection: Items is " + std::to_string(Items) + " but ModelSpecs holds " +
                std::to_string(ModelSpecs.size()) + "; showing " + std::to_string(count()));
  splitOwnership(settings(), log());
  setOwned(settings(), Shelf::Models, 0);
  showButton(Play, false);
  if (unlockedOnShow()) showUnlockedButtons();
  storedIndex(settings(), log(), keys::EquipedItem, count());
  showName();
  greyStepButtons();
}

void JetSelection::update() {
  if (arrayIndex < 0 || arrayIndex >= count()) return;
  Camera* cam = StoreCamera.get();
  if (!cam) return;
  Transform& t = cam->transform();
  const glm::vec3 target =
      ModelSpecs[arrayIndex].itemPos - t.forward() * kCameraDistance + cameraOffset;
  const glm::vec3 p = t.position();
  const float k = time().deltaTime * kCameraSpeed;
  t.setPosition({lerp01(p.x, target.x, k), lerp01(p.y, target.y, k), lerp01(p.z, target.z, k)});
}

// Play is never shown on this screen; the buttons follow the model on show.
void JetSelection::step(int delta) {
  const int next = arrayIndex + delta;
  if (next >= 0 && next < Items) {
    arrayIndex = next;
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
  if (settings().getInt(keys::LevelNumber) > kUnlockAfterLevel) {
    if (Text* t = ConfirmText.get()) {
      const bool named = arrayIndex >= 0 && arrayIndex < static_cast<int>(ModelNames.size());
      t->text =
          "Unlock the " + (named ? ModelNames[arrayIndex] : std::string("model")) + " for free?";
    }
    setShown(ConfirmBuy, true);
  } else
    setShown(NECMessage, true);
  setShown(hud, false);
}

void JetSelection::Yes() {
  BtnSoundControl();
  // Only a model that is on show, and only while progress allows it: the dialog is not the
  // gate, so a binding that reaches Yes another way unlocks nothing it should not.
  if (arrayIndex >= 0 && arrayIndex < count() &&
      settings().getInt(keys::LevelNumber) > kUnlockAfterLevel) {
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
  settings().setInt(keys::EquipedItem, arrayIndex);
  showUnlockedButtons();
}

void JetSelection::BtnSoundControl() {
  menuClick();
}

std::string JetSelection::check(const JetSelection& s) {
  if (s.Items < 0) return "Items cannot be negative";
  if (s.Items > static_cast<int>(s.ModelSpecs.size()))
    return "Items is " + std::to_string(s.Items) + " but ModelSpecs holds only " +
           std::to_string(s.ModelSpecs.size());
  if (s.Items > 0 && (s.arrayIndex < 0 || s.arrayIndex >= s.Items))
    return "arrayIndex " + std::to_string(s.arrayIndex) + " is not a model";
  return {};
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
