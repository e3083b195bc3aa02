// The main menu: switches the menu's panels, shows the privacy notice until it has been accepted
// once, confirms quitting on the back key, starts the gameplay scene, and owns the click sound
// the other panels of the menu scene play through `instance`.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/services/scene_loader.h"

namespace kb {

class MainMenuController : public Component {
 public:
  static Ref<MainMenuController>& instance(Engine& engine);

  Ref<GameObject> ExitPanel;
  Ref<GameObject> PrivacyPanel;
  Ref<GameObject> Effects;
  std::vector<Ref<GameObject>> MainMenu;
  std::vector<Ref<GameObject>> Store;
  std::vector<Ref<GameObject>> levelsSelection;
  std::vector<Ref<GameObject>> ModeSelection;
  Ref<AudioSource> btnSound;
  Ref<SceneLoader> Loading;
  bool isback = false;
  bool Isprivacy = false;
  // The studio's privacy-policy page; the scene gives the full address on the studio's host.
  std::string PrivacyPolicyUrl = "privacy-policy.html";

  void onCreate() override;
  void onStart() override;
  void update() override;

  void buttonClick();
  void OpenPrivacyUrl();
  void PolicyAccept();
  void PolicyDecline();
  void PrivacyToMainBack();
  void mainToPrivacyNext();
  void mainToLevesNext();
  void MainToLS();
  void LSToMain();
  void LevelsToModeBack();
  void levelsToGamePlay();
  void ExitYes();
  void ExitNo();
};

}  // namespace kb
