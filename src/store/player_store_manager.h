// The item store: things for the on-foot character, shown one at a time by switching their
// display objects, with three property sliders, prices read from the price labels, purchase
// with saved cash after a confirmation, and an Equip that the levels dress the character by.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kb {

class Settings;

class playerStoreManager : public Component {
 public:
  std::vector<Ref<GameObject>> itemSwipe;
  std::vector<Ref<GameObject>> ModelSwipe;
  Ref<GameObject> VideoButton;
  Ref<GameObject> buy_button;
  Ref<GameObject> select_button;
  Ref<GameObject> selected_button;
  Ref<GameObject> NECMessage;
  Ref<GameObject> ConfirmBuy;
  int arrayIndex = 0;
  Ref<Slider> FirstProperty;
  Ref<Slider> SecondProperty;
  Ref<Slider> ThirdProperty;
  std::vector<float> FirstValues;
  std::vector<float> SecondValues;
  std::vector<float> ThirdValues;
  std::vector<Ref<Text>> ItemPrices;
  std::vector<Ref<GameObject>> ItemPricesImages;
  Ref<GameObject> next_button;
  Ref<GameObject> prev_button;
  Ref<Text> totalCashText;
  int ItemPrice = 0;
  bool confirmation = false;
  Ref<AudioSource> BtnClickSound;
  // Our own: each item's name, and the confirmation's text that names the item and its price.
  std::vector<std::string> ItemNames;
  Ref<Text> ConfirmText;

  void onStart() override;

  void BtnController(std::string name);
  void YNButton(std::string btnName);
  void OKButton();
  void BtnSoundControl();
  // Our own: a rewarded video watched in this store adds 1000 cash, as it does in the car store.
  void adReward();

  int count() const { return static_cast<int>(itemSwipe.size()); }
  static std::string check(const playerStoreManager& s);

 private:
  Settings& settings() const;
  bool owned(int index) const;
  void showOnly(int index);
  void setSliders(int index);
  void showOwnedButtons();
  void step(int delta);
  void showStepButtons();
  bool readPrice(int index);
  void showCash();

  bool priceKnown_ = true;  // ItemPrice holds the price of the item on show
};

}  // namespace kb
