// The model selection screen: a showroom like the car store where models are unlocked by
// progress (a stored level number above 4) instead of bought, and chosen with Select. Its
// overlay hides while a dialog is open; the step buttons grey out at the ends.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "store/selected_model_characteristics.h"

namespace kb {

class Settings;

class JetSelection : public Component {
 public:
  Ref<GameObject> buyButton;
  Ref<GameObject> selectButton;
  Ref<GameObject> selectedButton;
  Ref<GameObject> NECMessage;
  Ref<GameObject> ConfirmBuy;
  Ref<GameObject> nextButton;
  Ref<GameObject> previousButton;
  Ref<GameObject> hud;
  Ref<Camera> StoreCamera;
  glm::vec3 cameraOffset{0.0f, 1.0f, 0.0f};
  std::vector<SelectedModelCharacteristics> ModelSpecs;
  int arrayIndex = 0;
  int Items = 0;
  Ref<Button> Play;
  // The name of each model, shown in NameText for the one on show.
  std::vector<std::string> ModelNames;
  Ref<Text> NameText;
  // The confirmation's text, naming the model on show.
  Ref<Text> ConfirmText;

  void onEnable() override;
  void lateUpdate() override;  // the store camera glides to the model on show

  void Next();
  void Previous();
  void Buy();
  void Yes();
  void No();
  void OKButton();
  void Select();
  void BtnSoundControl();

  int count() const;
  static std::string check(const JetSelection& s);

 private:
  Settings& settings() const;
  bool unlockedOnShow() const;
  void greyStepButtons();
  void showUnlockedButtons();
  void step(int delta);
  void showName();
};

}  // namespace kb
