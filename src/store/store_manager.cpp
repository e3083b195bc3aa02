/*
 * Runs the car store on one piece of state, the index of the car on show; price, name, buttons,
 * bars and camera all follow from it. Opening the screen prepares the saved ownership and draws
 * the first car, and stepping redraws for the new index. A purchase takes two calls: Buy only
 * opens a dialog, and Yes takes the cash and grants the car. The selected car lives in the
 * settings rather than here, so the buttons are redrawn after each write to it.
 */
#include "store/store_manager.h"

#include <algorithm>

#include "levelplay/stored_cash.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"
#include "store/showroom.h"
#include "store/store_common.h"

namespace kb {

namespace {

void showButton(const Ref<Button>& button, bool shown) {
  if (Button* b = button.get()) b->gameObject().setActive(shown);
}

}  // namespace

Settings& StoreManager::settings() const {
  return settingsOf(engine());
}

int StoreManager::count() const {
  return showroom::count(Items, ModelSpecs.size());
}

// The bounds check for the methods that need a spec: null when the index names no car, as with an
// empty shelf. The pointer goes into ModelSpecs, so it must not be kept across a change of that
// vector.
const ModelCharacteristics* StoreManager::onShow() const {
  return arrayIndex >= 0 && arrayIndex < count() ? &ModelSpecs[arrayIndex] : nullptr;
}

bool StoreManager::ownedOnShow() const {
  return onShow() && isOwned(settings(), log(), Shelf::Cars, arrayIndex);
}

// An owned car shows OWNED where its price stood: there is nothing left to pay.
void StoreManager::showPrice(bool owned) {
  // Ownership wins over the price, so an owned car with a negative price still reads OWNED.
  if (const ModelCharacteristics* m = onShow())
    if (Text* t = PriceText.get())
      t->text = owned ? "OWNED" : m->Price < 0 ? "NOT FOR SALE" : cashText(m->Price);
  showroom::showName(NameText.get(), ModelNames, arrayIndex);
}

void StoreManager::showCash(int cash) {
  if (Text* t = totalCashText.get()) t->text = cashText(cash);
}

void StoreManager::showStepButtons() {
  setShown(nextButton, arrayIndex != Items - 1);
  setShown(previousButton, arrayIndex != 0);
}

// An owned car on show: the selected one shows the SELECTED indicator where Select stood, and
// Play beside it (there is nothing left to select); any other shows Select, and no Play.
void StoreManager::showOwnedButtons() {
  // showChoice switches the three buttons and returns whether this car is the selected one, which
  // is exactly when Play belongs on screen.
  showButton(Play,
             showroom::showChoice(settings(), arrayIndex, buyButton, selectButton, selectedButton));
}

void StoreManager::onEnable() {
  showroom::reportShortShelf(log(), "StoreManager", Items, ModelSpecs.size());
  if (specsSlider.size() != 3)
    log().error("StoreManager: specsSlider holds " + std::to_string(specsSlider.size()) +
                " bars, not 3");
  // Must come before car 0 is granted below. The split copies each owned car key to the model and
  // item of the same index, so granting first would give away model 0 and item 0 as well.
  splitOwnership(settings(), log());
  showCash(readCash(settings(), log(), "store"));
  // The first car is free. It is granted before ownership is read, so the first opening already
  // shows it as owned.
  setOwned(settings(), Shelf::Cars, 0);
  showButton(Play, false);
  const bool owned = ownedOnShow();
  showPrice(owned);
  if (owned) showOwnedButtons();
  // A damaged choice is reported once per opening; it then matches no car.
  storedIndex(settings(), log(), keys::EquipedItem, count());
  showStepButtons();
}

void StoreManager::update() {
  const ModelCharacteristics* m = onShow();
  if (!m) return;
  const float dt = time().deltaTime;
  // The order is fixed: bar 0 is EngineRPM, bar 1 Speed, bar 2 Stability.
  const float ratings[3] = {m->EngineRPM, m->Speed, m->Stability};
  // With fewer than three bars, those present still fill; onEnable has logged the wrong number.
  const std::size_t bars = std::min<std::size_t>(3, specsSlider.size());
  // Each frame closes a dt share of the gap, so the bars ease in. A rating of 80 aims at 0.8; from
  // empty, a frame of 0.02 s fills 0.016.
  for (std::size_t k = 0; k < bars; ++k)
    if (Image* bar = specsSlider[k].get())
      bar->setFillAmount(showroom::approach(bar->fillAmount(), ratings[k] / 100.0f, dt));
}

void StoreManager::lateUpdate() {
  if (const ModelCharacteristics* m = onShow())
    showroom::glideCamera(StoreCamera.get(), m->itemPos, cameraOffset, time().deltaTime);
}

void StoreManager::step(int delta) {
  if (showroom::step(arrayIndex, delta, Items)) {
    const bool owned = ownedOnShow();
    showPrice(owned);
    if (owned) {
      showOwnedButtons();
    } else {
      setShown(buyButton, onShow()->Price >= 0);
      // The car shown before may have been an owned one, so its Select, SELECTED and Play are
      // cleared here.
      setShown(selectButton, false);
      setShown(selectedButton, false);
      showButton(Play, false);
    }
  }
  showStepButtons();
}

void StoreManager::Next() {
  BtnSoundControl();
  log().plain("Next");
  step(+1);
}

void StoreManager::Previous() {
  BtnSoundControl();
  step(-1);
}

void StoreManager::Buy() {
  BtnSoundControl();
  const ModelCharacteristics* m = onShow();
  if (!m || m->Price < 0) return;  // not for sale
  // Cash equal to the price is enough. Nothing is taken yet; this only chooses between the
  // question and NECMessage.
  if (storedCash(settings()) >= m->Price) {
    if (Text* t = ConfirmText.get()) {
      // Without a name for this index the question falls back to "Buy the car for $ 4200?".
      const bool named = arrayIndex < static_cast<int>(ModelNames.size());
      t->text = "Buy the " + (named ? ModelNames[arrayIndex] : std::string("car")) + " for " +
                cashText(m->Price) + "?";
    }
    setShown(ConfirmBuy, true);
  } else
    setShown(NECMessage, true);
}

void StoreManager::Yes() {
  BtnSoundControl();
  const ModelCharacteristics* m = onShow();
  if (!m) {
    setShown(ConfirmBuy, false);
    return;
  }
  // Buy checked the cash, but the dialog can be left open while the cash changes: check again,
  // so a purchase never takes the cash below zero.
  if (!spendCash(settings(), m->Price)) {
    setShown(ConfirmBuy, false);
    setShown(NECMessage, true);
    return;
  }
  // Reached only once the cash is taken, so a refused payment never grants a car.
  setOwned(settings(), Shelf::Cars, arrayIndex);
  showPrice(true);
  // Read back from the store, so the label shows what is left: 5000 less a price of 4200 reads "$
  // 800".
  showCash(storedCash(settings()));
  // Buying does not select: the new car shows Select unless the stored choice already names its
  // index.
  showOwnedButtons();
  setShown(ConfirmBuy, false);
}

void StoreManager::No() {
  BtnSoundControl();
  setShown(ConfirmBuy, false);
}

void StoreManager::OKButton() {
  BtnSoundControl();
  setShown(NECMessage, false);
}

void StoreManager::Select() {
  BtnSoundControl();
  // Ownership is checked again here, so a call for an unowned car cannot store it as the player's
  // choice.
  if (!ownedOnShow()) return;
  // Stored before the redraw, because showOwnedButtons reads the choice back from the settings.
  settings().setInt(keys::EquipedItem, arrayIndex);
  showOwnedButtons();
}

void StoreManager::adReward() {
  // addCash returns the new total after clamping, so the label matches what was stored.
  showCash(addCash(settings(), 1000));
  setShown(videoButton, false);
}

void StoreManager::BtnSoundControl() {
  menuClick(engine());
}

std::string StoreManager::check(const StoreManager& s) {
  // The bar count is looked at only when Items is in range; otherwise the Items problem is the one
  // returned, by the next check.
  if (s.Items >= 0 && s.Items <= static_cast<int>(s.ModelSpecs.size()) && s.specsSlider.size() != 3)
    return "specsSlider must hold 3 bars, not " + std::to_string(s.specsSlider.size());
  if (std::string p = showroom::checkShelf(s.Items, s.ModelSpecs.size(), s.arrayIndex, "car");
      !p.empty())
    return p;
  // Goes through all specs, including those past Items, and returns the first problem with its
  // index.
  for (std::size_t i = 0; i < s.ModelSpecs.size(); ++i)
    if (std::string p = checkModel(s.ModelSpecs[i]); !p.empty())
      return "ModelSpecs[" + std::to_string(i) + "]: " + p;
  return {};
}

// A negative price leaves that car out of sale; the rest of the store works.
std::string StoreManager::flaw(const StoreManager& s) {
  // Unlike check, this gathers every negative price into one text, joined by "; ".
  std::string out;
  for (std::size_t i = 0; i < s.ModelSpecs.size(); ++i)
    if (s.ModelSpecs[i].Price < 0)
      out += std::string(out.empty() ? "" : "; ") + "ModelSpecs[" + std::to_string(i) +
             "].Price cannot be negative, got " + std::to_string(s.ModelSpecs[i].Price) +
             "; that car is not for sale";
  return out;
}

// Ties the names used from outside to the members. The strings are separate from the C++ names, so
// renaming a member here must leave its string alone or existing scenes no longer match.
KB_COMPONENT(StoreManager) {
  t.field("videoButton", &StoreManager::videoButton)
      .field("buyButton", &StoreManager::buyButton)
      .field("selectButton", &StoreManager::selectButton)
      .field("selectedButton", &StoreManager::selectedButton)
      .field("NECMessage", &StoreManager::NECMessage)
      .field("ConfirmBuy", &StoreManager::ConfirmBuy)
      .field("nextButton", &StoreManager::nextButton)
      .field("previousButton", &StoreManager::previousButton)
      .field("StoreCamera", &StoreManager::StoreCamera)
      .field("cameraOffset", &StoreManager::cameraOffset)
      .field("ModelSpecs", &StoreManager::ModelSpecs)
      .field("arrayIndex", &StoreManager::arrayIndex)
      .field("Items", &StoreManager::Items)
      .field("PriceText", &StoreManager::PriceText)
      .field("totalCashText", &StoreManager::totalCashText)
      .field("specsSlider", &StoreManager::specsSlider)
      .field("Play", &StoreManager::Play)
      .field("ModelNames", &StoreManager::ModelNames)
      .field("NameText", &StoreManager::NameText)
      .field("ConfirmText", &StoreManager::ConfirmText)
      .op("Next", &StoreManager::Next)
      .op("Previous", &StoreManager::Previous)
      .op("Buy", &StoreManager::Buy)
      .op("Yes", &StoreManager::Yes)
      .op("No", &StoreManager::No)
      .op("OKButton", &StoreManager::OKButton)
      .op("Select", &StoreManager::Select)
      .op("adReward", &StoreManager::adReward)
      .op("WatchVideo", &StoreManager::WatchVideo)
      .op("BtnSoundControl", &StoreManager::BtnSoundControl)
      .check(&StoreManager::check)
      .flaw(&StoreManager::flaw);
}

}  // namespace kb
