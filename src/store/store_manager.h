// The car showroom of the main menu: Next and Previous step through the cars while the store
// camera glides to the one on show and three bars fill to its ratings; an unowned car is bought
// with saved cash after a confirmation, an owned one selected as the player's car.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "store/model_characteristics.h"

namespace kb {

class Settings;

class StoreManager : public Component {
 public:
  Ref<GameObject> videoButton;
  Ref<GameObject> buyButton;
  Ref<GameObject> selectButton;
  Ref<GameObject> selectedButton;
  Ref<GameObject> NECMessage;
  Ref<GameObject> ConfirmBuy;
  Ref<GameObject> nextButton;
  Ref<GameObject> previousButton;
  Ref<Camera> StoreCamera;
  glm::vec3 cameraOffset{0.0f, 1.0f, 0.0f};
  std::vector<ModelCharacteristics> ModelSpecs;
  int arrayIndex = 0;
  int Items = 0;
  Ref<Text> PriceText;
  Ref<Text> totalCashText;
  std::vector<Ref<Image>> specsSlider;
  Ref<Button> Play;
  // The name of each model, shown in NameText for the one on show.
  std::vector<std::string> ModelNames;
  Ref<Text> NameText;
  // The confirmation's text, naming the car on show and its price.
  Ref<Text> ConfirmText;

  void onEnable() override;
  void update() override;      // the rating bars fill
  void lateUpdate() override;  // the store camera glides to the car on show

  void Next();
  void Previous();
  void Buy();
  void Yes();
  void No();
  void OKButton();
  void Select();
  void adReward();
  void WatchVideo() {}
  void BtnSoundControl();

  // The cars the screen can show: Items, but never more than ModelSpecs holds.
  int count() const;
  static std::string check(const StoreManager& s);
  static std::string flaw(const StoreManager& s);

 private:
  Settings& settings() const;
  const ModelCharacteristics* onShow() const;
  bool ownedOnShow() const;
  void showPrice(bool owned);
  void showCash(int cash);
  void showStepButtons();
  void showOwnedButtons();
  void step(int delta);
};

}  // namespace kb
