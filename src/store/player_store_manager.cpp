/*
 * Runs a store screen that shows one item at a time, sells it for stored cash and lets the player
 * equip it. onStart draws the item at arrayIndex; BtnController then receives the buttons by name,
 * moving through step or opening the purchase dialog. The purchase itself happens in YNButton,
 * once Buy has set confirmation. ItemPrice and priceKnown_ carry the price from readPrice to both
 * of them, while cash, ownership and the equipped item are kept in Settings.
 */
#include "store/player_store_manager.h"

#include "levelplay/stored_cash.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"
#include "store/store_common.h"

namespace kb {

namespace {

// An index past the end gives null, just like an empty reference, so callers need one test for
// both and a list shorter than itemSwipe is not read beyond its end.
template <class T>
T* at(const std::vector<Ref<T>>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[i].get() : nullptr;
}

// An item with no entry in a value list shows its slider at 0.
float valueAt(const std::vector<float>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0.0f;
}

void setSlider(const Ref<Slider>& s, float v) {
  if (Slider* slider = s.get()) slider->setValue(v);
}

}  // namespace

Settings& playerStoreManager::settings() const {
  return settingsOf(engine());
}

bool playerStoreManager::owned(int index) const {
  return isOwned(settings(), log(), Shelf::Items, index);
}

void playerStoreManager::showOnly(int index) {
  for (int i = 0; i < count(); ++i) {
    setShown(itemSwipe[i], i == index);
    if (GameObject* m = at(ModelSwipe, i)) m->setActive(i == index);
  }
}

void playerStoreManager::setSliders(int index) {
  setSlider(FirstProperty, valueAt(FirstValues, index));
  setSlider(SecondProperty, valueAt(SecondValues, index));
  setSlider(ThirdProperty, valueAt(ThirdValues, index));
}

// For an owned item only: Buy goes, and exactly one of Select and the selected mark is shown,
// depending on whether EquipeItem equals arrayIndex.
void playerStoreManager::showOwnedButtons() {
  setShown(buy_button, false);
  const bool equipped = settings().getInt(keys::EquipeItem) == arrayIndex;
  setShown(select_button, !equipped);
  setShown(selected_button, equipped);
}

// The buttons vanish at the ends, as step does not wrap round. With a single item, index 0 is both
// first and last, so both are hidden.
void playerStoreManager::showStepButtons() {
  setShown(next_button, arrayIndex != count() - 1);
  setShown(prev_button, arrayIndex != 0);
}

// The label's text is the source of the price. On failure ItemPrice keeps its earlier value, so
// callers must go by the result or priceKnown_ and not by ItemPrice alone.
bool playerStoreManager::readPrice(int index) {
  Text* label = at(ItemPrices, index);
  int price = 0;
  if (!label || !parsePrice(label->text, price)) {
    log().error(
        "playerStoreManager: the price label of item " + std::to_string(index) +
        (label ? " reads \"" + label->text + "\", not a plain decimal integer" : " is missing") +
        "; it cannot be bought");
    priceKnown_ = false;
    return false;
  }
  ItemPrice = price;
  priceKnown_ = true;
  return true;
}

// One form from the start: "$ 4200" (the label has no sign of its own).
void playerStoreManager::showCash() {
  if (Text* t = totalCashText.get()) t->text = cashText(storedCash(settings()));
}

void playerStoreManager::onStart() {
  confirmation = false;
  readCash(settings(), log(), "store");  // a damaged value is reported once per opening
  showCash();
  splitOwnership(settings(), log());
  // The first item is granted before owned() is asked below, so the store has an owned item from
  // the first opening.
  setOwned(settings(), Shelf::Items, 0);
  // With no valid item the cash is already on show, but the item, sliders and buttons stay as the
  // scene set them.
  if (arrayIndex < 0 || arrayIndex >= count()) return;
  showOnly(arrayIndex);
  setSliders(arrayIndex);
  if (owned(arrayIndex)) {
    showOwnedButtons();
  } else if (!readPrice(arrayIndex)) {
    // The screen may open on an item nobody owns: its price must be known before Buy, or it
    // would sell for the default of nothing.
    setShown(buy_button, false);
  }
  storedIndex(settings(), log(), keys::EquipeItem, count());
  showStepButtons();
}

void playerStoreManager::step(int delta) {
  const int next = arrayIndex + delta;
  // A step past either end is dropped before anything changes: with 5 items, +1 from index 4 gives
  // 5 and returns.
  if (next < 0 || next >= count()) return;
  arrayIndex = next;
  setSliders(arrayIndex);
  for (int i = 0; i < count(); ++i) {
    if (i != arrayIndex) {
      setShown(itemSwipe[i], false);
      if (GameObject* m = at(ModelSwipe, i)) m->setActive(false);
      continue;
    }
    setShown(itemSwipe[i], true);
    if (GameObject* m = at(ModelSwipe, i)) m->setActive(true);
    Text* label = at(ItemPrices, i);
    GameObject* tag = at(ItemPricesImages, i);
    // An owned item needs no price, so its label and tag are hidden and readPrice is not called
    // for it.
    if (owned(i)) {
      if (label) label->setEnabled(false);
      if (tag) tag->setActive(false);
      showOwnedButtons();
    } else {
      const bool known = readPrice(i);
      if (label) label->setEnabled(true);
      if (tag) tag->setActive(true);
      // Buy is offered only when the price could be read.
      setShown(buy_button, known);
      setShown(select_button, false);
      setShown(selected_button, false);
    }
  }
}

// Each name is tested on its own; an unknown one falls through and merely refreshes the step
// buttons.
void playerStoreManager::BtnController(std::string name) {
  if (name == "Next") {
    BtnSoundControl();
    step(+1);
  }
  if (name == "Previous") {
    BtnSoundControl();
    step(-1);
  }
  if (name == "Buy") {
    BtnSoundControl();
    if (!priceKnown_) {
      log().error("playerStoreManager: item " + std::to_string(arrayIndex) +
                  " has no readable price");
    } else {
      // Cash equal to the price is enough: with a price of 500, a balance of 500 opens the
      // confirmation, while 499 opens NECMessage and clears the flag. No cash is taken at this
      // point.
      if (ItemPrice <= storedCash(settings())) {
        if (Text* t = ConfirmText.get()) {
          const bool named = arrayIndex >= 0 && arrayIndex < static_cast<int>(ItemNames.size());
          t->text = "Buy the " + (named ? ItemNames[arrayIndex] : std::string("item")) + " for " +
                    cashText(ItemPrice) + "?";
        }
        setShown(ConfirmBuy, true);
        // YNButton ignores Yes until this flag is set.
        confirmation = true;
      }
      if (storedCash(settings()) < ItemPrice) {
        setShown(NECMessage, true);
        confirmation = false;
      }
    }
  }
  if (name == "Equipe") {
    BtnSoundControl();
    // Only an owned item is equipped and shown as such; an unowned one keeps its Buy button.
    if (arrayIndex >= 0 && arrayIndex < count() && owned(arrayIndex)) {
      settings().setInt(keys::EquipeItem, arrayIndex);
      settings().setInt(keys::CurrentItem, arrayIndex);
      setShown(buy_button, false);
      setShown(select_button, false);
      setShown(selected_button, true);
    }
  }
  if (name == "Back") {
    BtnSoundControl();
    engine().loadScene("MainMenu");
  }
  if (name == "Proceed") {
    BtnSoundControl();
    engine().loadScene("LevelSelection");
  }
  showStepButtons();
}

void playerStoreManager::YNButton(std::string btnName) {
  BtnSoundControl();
  if (btnName == "Yes") {
    // The flag outlives a purchase: without a fresh Buy the price must still be covered, and
    // an item already owned is not paid for twice.
    if (confirmation && priceKnown_ && arrayIndex >= 0 && arrayIndex < count() &&
        !owned(arrayIndex)) {
      // The item is granted only after spendCash reports success, so a refused payment leaves
      // ownership unchanged.
      if (spendCash(settings(), ItemPrice)) {
        if (Text* label = at(ItemPrices, arrayIndex)) label->setEnabled(false);
        if (GameObject* tag = at(ItemPricesImages, arrayIndex)) tag->setActive(false);
        setOwned(settings(), Shelf::Items, arrayIndex);
        // Read again from the settings, so the label shows the balance after the payment.
        showCash();
        setShown(buy_button, false);
        // Buying does not equip: EquipeItem is not written here, so Select is offered next.
        setShown(select_button, true);
        setShown(selected_button, false);
      } else {
        setShown(NECMessage, true);
      }
    }
    setShown(ConfirmBuy, false);
  }
  if (btnName == "No") setShown(ConfirmBuy, false);
}

void playerStoreManager::OKButton() {
  BtnSoundControl();
  setShown(NECMessage, false);
}

// Adds 1000 to the stored cash before the label is redrawn, then hides VideoButton; nothing else
// in this class's code here shows it again.
void playerStoreManager::adReward() {
  addCash(settings(), 1000);
  showCash();
  setShown(VideoButton, false);
}

// The click plays only when the Sound setting is exactly 1; without a BtnClickSound source it
// stays silent.
void playerStoreManager::BtnSoundControl() {
  if (settings().getInt(keys::Sound) == 1)
    if (AudioSource* s = BtnClickSound.get()) s->Play();
}

// Returns the first problem found, or an empty string. The lists run parallel to itemSwipe, one
// index meaning the same item in each, so their lengths must agree.
std::string playerStoreManager::check(const playerStoreManager& s) {
  const std::size_t n = s.itemSwipe.size();
  auto sameLength = [n](std::size_t len, const char* what) -> std::string {
    return len == n ? std::string()
                    : std::string(what) + " holds " + std::to_string(len) + ", itemSwipe " +
                          std::to_string(n);
  };
  // With 5 entries in itemSwipe and 4 in ModelSwipe this returns "ModelSwipe holds 4, itemSwipe
  // 5".
  for (const std::string& p : {sameLength(s.ModelSwipe.size(), "ModelSwipe"),
                               sameLength(s.FirstValues.size(), "FirstValues"),
                               sameLength(s.SecondValues.size(), "SecondValues"),
                               sameLength(s.ThirdValues.size(), "ThirdValues"),
                               sameLength(s.ItemPrices.size(), "ItemPrices"),
                               sameLength(s.ItemPricesImages.size(), "ItemPricesImages")})
    if (!p.empty()) return p;
  // An empty store is accepted whatever arrayIndex holds.
  if (n > 0 && (s.arrayIndex < 0 || s.arrayIndex >= static_cast<int>(n)))
    return "arrayIndex " + std::to_string(s.arrayIndex) + " is not an item";
  int price = 0;
  // An empty label reference passes here; readPrice reports it when that item comes on show
  // unowned.
  for (std::size_t i = 0; i < s.ItemPrices.size(); ++i)
    if (const Text* t = s.ItemPrices[i].get(); t && !parsePrice(t->text, price))
      return "ItemPrices[" + std::to_string(i) + "] reads \"" + t->text +
             "\", not a plain decimal integer";
  return {};
}

KB_COMPONENT(playerStoreManager) {
  t.field("itemSwipe", &playerStoreManager::itemSwipe)
      .field("ModelSwipe", &playerStoreManager::ModelSwipe)
      .field("VideoButton", &playerStoreManager::VideoButton)
      .field("buy_button", &playerStoreManager::buy_button)
      .field("select_button", &playerStoreManager::select_button)
      .field("selected_button", &playerStoreManager::selected_button)
      .field("NECMessage", &playerStoreManager::NECMessage)
      .field("ConfirmBuy", &playerStoreManager::ConfirmBuy)
      .field("arrayIndex", &playerStoreManager::arrayIndex)
      .field("FirstProperty", &playerStoreManager::FirstProperty)
      .field("SecondProperty", &playerStoreManager::SecondProperty)
      .field("ThirdProperty", &playerStoreManager::ThirdProperty)
      .field("FirstValues", &playerStoreManager::FirstValues)
      .field("SecondValues", &playerStoreManager::SecondValues)
      .field("ThirdValues", &playerStoreManager::ThirdValues)
      .field("ItemPrices", &playerStoreManager::ItemPrices)
      .field("ItemPricesImages", &playerStoreManager::ItemPricesImages)
      .field("next_button", &playerStoreManager::next_button)
      .field("prev_button", &playerStoreManager::prev_button)
      .field("totalCashText", &playerStoreManager::totalCashText)
      .field("ItemPrice", &playerStoreManager::ItemPrice)
      .field("confirmation", &playerStoreManager::confirmation)
      .field("BtnClickSound", &playerStoreManager::BtnClickSound)
      .field("ItemNames", &playerStoreManager::ItemNames)
      .field("ConfirmText", &playerStoreManager::ConfirmText)
      .op("BtnController", &playerStoreManager::BtnController)
      .op("YNButton", &playerStoreManager::YNButton)
      .op("OKButton", &playerStoreManager::OKButton)
      .op("BtnSoundControl", &playerStoreManager::BtnSoundControl)
      .op("adReward", &playerStoreManager::adReward)
      .check(&playerStoreManager::check);
}

}  // namespace kb
