/*
 * Moves between the menu's screens by showing and hiding groups of objects. A handler sets just
 * the groups it names, so whatever an earlier one left on the others carries over. The stored
 * Privacy value decides at start whether the notice appears, and two flags, isback and Isprivacy,
 * keep update from raising the exit question over a panel that is already up. A handler that
 * closes such a panel has to clear its flag. One controller is registered with the engine, and
 * other panels reach it there.
 */
#include "frontend/main_menu_controller.h"

#include "ads/ads_manager.h"
#include "frontend/back_key.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/services/app_services.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

// Returns the engine's own slot by reference, so onCreate can fill it by assignment. It may be
// empty, so callers test the pointer before using it.
Ref<MainMenuController>& MainMenuController::instance(Engine& engine) {
  return engine.instance<MainMenuController>();
}

namespace {

void setShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->setActive(shown);
}

// A panel group is shown or hidden object by object, in index order.
void setShown(const std::vector<Ref<GameObject>>& group, bool shown) {
  // Each element goes to the single-object overload above, which skips null ones; an empty group
  // does nothing.
  for (const auto& o : group) setShown(o, shown);
}

}  // namespace

// The first controller keeps the slot; a later copy destroys its own game object.
void MainMenuController::onCreate() {
  Ref<MainMenuController>& first = instance(engine());
  if (first && first.get() != this) {
    engine().destroy(gameObject());
    // Without this return the copy being destroyed would overwrite the slot.
    return;
  }
  first = Ref<MainMenuController>(this);
}

void MainMenuController::onStart() {
  setShown(MainMenu, true);
  setShown(levelsSelection, false);
  const int privacy = settingsOf(engine()).getInt(keys::Privacy);
  // 0 shows the notice and hides Effects, 1 hides the notice; any other value leaves both as the
  // scene set them.
  if (privacy == 0) {
    setShown(PrivacyPanel, true);
    setShown(Effects, false);
  } else if (privacy == 1) {
    setShown(PrivacyPanel, false);
  }
}

// Raises the exit question once: isback blocks it on later frames while the key is still held,
// until ExitNo clears the flag. With no BackKey service the check fails and nothing happens.
void MainMenuController::update() {
  const BackKey* back = engine().findService<BackKey>();
  // An open store screen takes the back key for itself (it closes the store).
  bool storeOpen = false;
  // Tested through the hierarchy, so a store object under a hidden parent does not count as open.
  for (const auto& o : Store)
    if (GameObject* g = o.get(); g && g->activeInHierarchy()) storeOpen = true;
  if (back && back->held && !isback && !Isprivacy && !storeOpen) {
    setShown(ExitPanel, true);
    isback = true;
  }
}

void MainMenuController::buttonClick() {
  if (AudioSource* s = btnSound.get()) s->Play();
}

// Stores the same 1 as PolicyAccept, so reading the policy also keeps the notice from coming up at
// the next start.
void MainMenuController::OpenPrivacyUrl() {
  buttonClick();
  engine().service<AppServices>().openUrl(PrivacyPolicyUrl);
  // Dealt with whether or not a browser opens.
  settingsOf(engine()).setInt(keys::Privacy, 1);
  setShown(PrivacyPanel, false);
  setShown(Effects, true);
  Isprivacy = false;
}

// The stored 1 is what onStart tests. Unlike the other ways out of the notice, this one plays no
// click.
void MainMenuController::PolicyAccept() {
  settingsOf(engine()).setInt(keys::Privacy, 1);
  setShown(PrivacyPanel, false);
  setShown(Effects, true);
  Isprivacy = false;
}

// Stores nothing: a Privacy value of 0 brings the notice back at the next start, and an earlier
// acceptance is not withdrawn.
void MainMenuController::PolicyDecline() {
  setShown(Effects, true);
  PrivacyToMainBack();
}

void MainMenuController::PrivacyToMainBack() {
  buttonClick();
  setShown(Effects, true);
  setShown(MainMenu, true);
  setShown(PrivacyPanel, false);
  Isprivacy = false;
}

// Leaves MainMenu shown under the panel. Isprivacy holds back the exit question, so the handlers
// that close the panel must reset it or the back key would stop working.
void MainMenuController::mainToPrivacyNext() {
  buttonClick();
  setShown(Effects, false);
  setShown(PrivacyPanel, true);
  Isprivacy = true;
}

// Differs from MainToLS in playing the click and leaving Effects as it is.
void MainMenuController::mainToLevesNext() {
  buttonClick();
  setShown(MainMenu, false);
  setShown(levelsSelection, true);
}

// Pairs with LSToMain, which reverses all three changes; neither plays a click.
void MainMenuController::MainToLS() {
  setShown(levelsSelection, true);
  setShown(MainMenu, false);
  setShown(Effects, false);
}

void MainMenuController::LSToMain() {
  setShown(levelsSelection, false);
  setShown(MainMenu, true);
  setShown(Effects, true);
}

void MainMenuController::LevelsToModeBack() {
  buttonClick();
  setShown(ModeSelection, true);
  setShown(levelsSelection, false);
}

// Makes the same two requests in the same order as levelManager1::Next, without storing a level
// number.
void MainMenuController::levelsToGamePlay() {
  buttonClick();
  if (SceneLoader* loader = Loading.get()) loader->LoadLevel("GamePlay");
  // The loading advertisement: the same as asking for the Loading placement.
  requestAd(engine(), adLocation::Loading);
}

void MainMenuController::ExitYes() {
  engine().service<AppServices>().quit();
}

// Clearing isback is what lets update raise the question again.
void MainMenuController::ExitNo() {
  setShown(ExitPanel, false);
  isback = false;
}

KB_COMPONENT(MainMenuController) {
  t.field("ExitPanel", &MainMenuController::ExitPanel)
      .field("PrivacyPanel", &MainMenuController::PrivacyPanel)
      .field("Effects", &MainMenuController::Effects)
      .field("MainMenu", &MainMenuController::MainMenu)
      .field("Store", &MainMenuController::Store)
      .field("levelsSelection", &MainMenuController::levelsSelection)
      .field("ModeSelection", &MainMenuController::ModeSelection)
      .field("btnSound", &MainMenuController::btnSound)
      .field("Loading", &MainMenuController::Loading)
      .field("isback", &MainMenuController::isback)
      .field("Isprivacy", &MainMenuController::Isprivacy)
      .field("PrivacyPolicyUrl", &MainMenuController::PrivacyPolicyUrl)
      .op("buttonClick", &MainMenuController::buttonClick)
      .op("OpenPrivacyUrl", &MainMenuController::OpenPrivacyUrl)
      .op("PolicyAccept", &MainMenuController::PolicyAccept)
      .op("PolicyDecline", &MainMenuController::PolicyDecline)
      .op("PrivacyToMainBack", &MainMenuController::PrivacyToMainBack)
      .op("mainToPrivacyNext", &MainMenuController::mainToPrivacyNext)
      .op("mainToLevesNext", &MainMenuController::mainToLevesNext)
      .op("MainToLS", &MainMenuController::MainToLS)
      .op("LSToMain", &MainMenuController::LSToMain)
      .op("LevelsToModeBack", &MainMenuController::LevelsToModeBack)
      .op("levelsToGamePlay", &MainMenuController::levelsToGamePlay)
      .op("ExitYes", &MainMenuController::ExitYes)
      .op("ExitNo", &MainMenuController::ExitNo);
}

}  // namespace kb
