// The end of a level: failure and completion sequences, the saved progress they advance, the
// reward after a failure, and the ways out (next level, retry, main menu).
//
// Decisions of our own: once the goal is reached (the car at rest in its bay, or in a completion
// zone) or the level is completed, no failure starts; a completion that arrives after a failure
// is ignored, and a second failure does not restart the first, so one outcome dialog shows at a
// time (the phases in game_manager.cpp decide this); Retry undoes exactly what this load's
// outcome advanced, so it replays the level just played in every case.
#include "ads/ads_manager.h"
#include "levelplay/game_manager.h"
#include "levelplay/level_rewards.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/settings/settings.h"
#include "progress/level_progress.h"

namespace kb {

namespace {
constexpr const char* kGamePlayScene = "GamePlay";
constexpr const char* kMainMenuScene = "MainMenu";
constexpr std::size_t kLevelCompleteDialog = 1, kGameCompleteDialog = 2, kLevelFailedDialog = 3;
constexpr int kLastLevelIndex = kLevelsPerSeries - 1;
}  // namespace

void gameManager::OnLevelFail() {
  FailLevel(FailReason::Unknown);
}

const char* gameManager::failReasonLine(FailReason reason) {
  switch (reason) {
    case FailReason::TimeUp:
      return "Time ran out before you parked.";
    case FailReason::ThreeHits:
      return "Three hits: the car is too damaged to go on.";
    case FailReason::Pedestrian:
      return "You struck a pedestrian.";
    case FailReason::Unknown:
      break;
  }
  return "Careful out there. Try again?";
}

void gameManager::FailLevel(FailReason reason) {
  if (!enterPhase(LevelPhase::Failed)) return;
  failReason_ = reason;
  log().plain(std::string("gameManager: level ") + std::to_string(LevelNumber + 1) +
              " failed: " + failReasonLine(reason));
  startRoutine(MissionFailed());
}

Routine gameManager::MissionFailed() {
  // Started by a binding of its own, it is a failure like any other.
  if (phase() != LevelPhase::Failed && !enterPhase(LevelPhase::Failed)) co_return;
  if (Text* why = FailReasonText.get()) why->text = failReasonLine(failReason_);
  setActive(JoyStick, false);
  setActive(Car_Hud, false);
  setActive(hud, false);
  showDialog(kLevelFailedDialog, true);
  setActive(Map, false);
  co_await WaitForSeconds{1.0f};
  co_await WaitForSeconds{2.0f};
  engine().service<AudioSystem>().setListenerVolume(0.0f);
  settle(OutcomeClock::Stopped);
  if (AdsManager* ads = AdsManager::instance(engine()).get()) {
    ads->showAd(adLocation::LevelFail);
    ads->ShowRewardedAd();
  }
}

void gameManager::OnLevelComplete() {
  if (!enterPhase(LevelPhase::Completed)) return;
  startRoutine(MissionCompleted());
}

Routine gameManager::MissionCompleted() {
  if (phase() != LevelPhase::Completed && !enterPhase(LevelPhase::Completed)) co_return;
  setActive(Car_Hud, false);
  setActive(Map, false);
  co_await WaitForSeconds{5.0f};
  // Stars and cash, while LevelNumber still names the level just played.
  if (LevelRewards* rewards = LevelRewards::instance(engine()).get()) rewards->Award();
  showDialog(LevelNumber >= kLastLevelIndex ? kGameCompleteDialog : kLevelCompleteDialog, true);
  LevelNumber = writeCompletion(settingsOf(engine()), LevelNumber, levelCount(), progress_);
  setActive(hud, false);
  isLevelCompButRetry = true;
  co_await WaitForSeconds{3.0f};
  engine().service<AudioSystem>().setListenerVolume(0.0f);
  settle(OutcomeClock::SlowMotion);
  requestAd(engine(), adLocation::LevelComplete);
}

Routine gameManager::GameCompleted() {
  setActive(Map, false);
  co_await WaitForSeconds{3.0f};
  settle(OutcomeClock::Stopped);
}

void gameManager::OnFailAndRewardComplete() {
  LevelNumber = writeSkip(settingsOf(engine()), LevelNumber, levelCount(), progress_);
}

void gameManager::Next() {
  buttonClick();
  requestAd(engine(), adLocation::Loading);
  leave();
  loadScene(engine().activeSceneName());
}

void gameManager::Retry() {
  if (isLevelCompButRetry || progress_.advanced) {
    undoProgress(settingsOf(engine()), playedLevel_, progress_);
    LevelNumber = playedLevel_;
  }
  buttonClick();
  // Leaving the failure dialog by Retry takes its "skip this level" offer with it.
  if (AdsManager* ads = AdsManager::instance(engine()).get()) ads->CloseRewardOffer();
  // The next load of the scene starts this level in the driver's seat.
  GameObject* ticket = engine().findByName("RetryTicket");
  if (!ticket) {
    ticket = &engine().createObject("RetryTicket");
    engine().dontDestroyOnLoad(*ticket);
  }
  RetryTicket* t = ticket->getComponent<RetryTicket>();
  if (!t) t = &ticket->addComponent<RetryTicket>();
  t->level = playedLevel_;
  leave();
  loadScene(kGamePlayScene);
}

void gameManager::Menu() {
  buttonClick();
  leave();
  engine().service<AudioSystem>().setListenerVolume(1.0f);
  loadScene(kMainMenuScene);
  requestAd(engine(), adLocation::Loading);
}

void gameManager::loadScene(const std::string& name) {
  if (SceneLoader* loader = Loading.get()) {
    loader->LoadLevel(name);
    return;
  }
  log().error("gameManager: no Loading scene loader; loading " + name + " directly");
  engine().loadScene(name);
}

}  // namespace kb
