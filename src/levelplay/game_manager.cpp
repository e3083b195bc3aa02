#include "levelplay/game_manager.h"

#include <cmath>
#include <cstdio>

#include "ads/ads_manager.h"
#include "levelplay/progress_keys.h"
#include "levelplay/typewriter.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/services/app_services.h"
#include "platform/settings/settings.h"

namespace kb {

Ref<gameManager> gameManager::instance;

namespace {
constexpr float kTargetFrameRate = 60;
constexpr float kLowTime = 10.0f;
constexpr int kHitsToFail = 3;
constexpr const char* kRetryTicket = "RetryTicket";

using Phase = LevelPhase;

// The transitions a level may take. Paused returns only to where it was paused; the outcomes
// (Completed, Failed) are final for this load of the scene, so no pair of triggers can give a
// level two outcomes.
bool transitionAllowed(Phase from, Phase to, Phase resumeTo) {
  if (from == Phase::Paused) return to == resumeTo;
  switch (to) {
    case Phase::Briefing:
      return false;
    case Phase::Playing:
      return from == Phase::Briefing;
    case Phase::Paused:
      return from != Phase::Failed;
    case Phase::Parking:
      return from == Phase::Briefing || from == Phase::Playing;
    case Phase::Completed:
      return from == Phase::Briefing || from == Phase::Playing || from == Phase::Parking;
    case Phase::Failed:
      return from == Phase::Briefing || from == Phase::Playing;
  }
  return false;
}

// The phone build takes the level from the saved progress; so does desktop Linux, which is
// where this game is built and played.
bool levelFromSavedProgress(RuntimePlatform p) {
  return p == RuntimePlatform::Android || p == RuntimePlatform::LinuxDesktop;
}
}  // namespace

void gameManager::onCreate() {
  auto& app = engine().service<AppServices>();
  app.setTargetFrameRate(static_cast<int>(kTargetFrameRate));
  // Wide enough for any stored value: an edited or damaged store may hold the smallest int.
  long long wanted = LevelNumber;
  // No level stored yet (a first run that starts from the store's Play): the first level.
  Settings& store = settingsOf(engine());
  if (levelFromSavedProgress(app.platform()))
    wanted = store.hasKey(keys::LevelNumber) ? store.getInt(keys::LevelNumber) - 1LL : 0;
  // An out-of-range level would index past the level arrays: play the nearest real one.
  if (levelCount() == 0) {
    log().error("gameManager: AllLevelsData has no levels");
    LevelNumber = 0;
  } else if (wanted < 0 || wanted >= levelCount()) {
    const int fixed = wanted < 0 ? 0 : levelCount() - 1;
    log().error("gameManager: level " + std::to_string(wanted + 1) + " is outside 1 … " +
                std::to_string(levelCount()) + "; playing level " + std::to_string(fixed + 1));
    LevelNumber = fixed;
  } else {
    LevelNumber = static_cast<int>(wanted);
  }
  playedLevel_ = LevelNumber;
  if (GameObject* ticket = engine().findByName(kRetryTicket)) {
    const RetryTicket* t = ticket->getComponent<RetryTicket>();
    retrying_ = t && t->level == LevelNumber;
    engine().destroy(*ticket);
    if (retrying_) log().plain("gameManager: retrying level " + std::to_string(LevelNumber + 1));
  }
  if (!instance) instance = Ref<gameManager>(this);
}

bool gameManager::enterPhase(LevelPhase next) {
  if (!transitionAllowed(phase_, next, resumePhase_)) return false;
  if (next == Phase::Paused) resumePhase_ = phase_;
  if (next == Phase::Playing) objectiveConfirmed_ = true;
  if (next == Phase::Parking) goalReached_ = true;
  phase_ = next;
  // A pause keeps the outcome it interrupted: only the running of play stops.
  const Phase settled = phase_ == Phase::Paused ? resumePhase_ : phase_;
  IsGameStart = objectiveConfirmed_ && phase_ != Phase::Paused;
  isGameOver = settled == Phase::Failed;
  IsCompleted = settled == Phase::Completed;
  IsLastCutScene = goalReached_;
  return true;
}

bool gameManager::BeginParking() {
  return enterPhase(Phase::Parking);
}

void gameManager::onStart() {
  phase_ = resumePhase_ = Phase::Briefing;
  objectiveConfirmed_ = goalReached_ = false;
  IsCompleted = IsGameStart = isGameOver = IsLastCutScene = false;
  engine().service<AudioSystem>().setListenerVolume(1.0f);
  for (auto& d : Dialogs)
    if (GameObject* o = d.get()) o->setActive(false);
  setActive(Objective_Dialouge, !retrying_);
  setActive(ObjectiveLine, false);
  if (Image* img = Objective.get()) {
    if (LevelNumber < static_cast<int>(LevelObjectives.size())) {
      img->sprite = LevelObjectives[LevelNumber];
      img->SetNativeSize();
    } else {
      log().error("gameManager: LevelObjectives has no picture for level " +
                  std::to_string(LevelNumber + 1));
    }
  }
  GameObject* csParent = OnComplete_CS_Parent.get();
  OnCompleteCutScene.assign(csParent ? csParent->childCount() : 0, Ref<GameObject>());
  setActive(TimeUi, false);
  engine().time().timeScale = 1.0f;
  GameObject* levelParent = LevelParent.get();
  for (std::size_t i = 0; i < AllLevelsData.size(); ++i) {
    AllLevelsData[i].Levels = Ref<GameObject>(levelParent ? levelParent->child(i) : nullptr);
    if (i < OnCompleteCutScene.size()) OnCompleteCutScene[i] = Ref<GameObject>(csParent->child(i));
  }
  if (LevelsData* level = currentLevel()) setActive(level->Levels, true);
  engine().time().timeScale = 1.0f;
  if (retrying_) {
    OK_Objective();
    startRoutine(ShowObjectiveLine());
  }
  requestAd(adLocation::GamePlay);
}

Routine gameManager::ShowObjectiveLine() {
  if (Text* t = ObjectiveLineText.get()) t->text = objective_line;
  setActive(ObjectiveLine, !objective_line.empty());
  co_await WaitForSecondsRealtime{objectiveLineSeconds};
  setActive(ObjectiveLine, false);
}

gameManager::LevelsData* gameManager::currentLevel() {
  if (LevelNumber < 0 || LevelNumber >= levelCount()) return nullptr;
  return &AllLevelsData[LevelNumber];
}

void gameManager::setActive(const Ref<GameObject>& o, bool active) {
  if (GameObject* obj = o.get()) obj->setActive(active);
}

void gameManager::showDialog(std::size_t index, bool active) {
  GameObject* d = index < Dialogs.size() ? Dialogs[index].get() : nullptr;
  if (!d) {
    log().error("gameManager: Dialogs[" + std::to_string(index) + "] is empty");
    return;
  }
  d->setActive(active);
}

// ---- objective ------------------------------------------------------------------------------

void gameManager::StartObjective() {
  engine().time().timeScale = 1.0f;
}

Routine gameManager::TypeText() {
  return typeRevealWithSound(
      {this, 0.2f, &objective_text, &message, &textComp, &letterPause, &sound});
}

void gameManager::OK_Objective() {
  if (!enterPhase(Phase::Playing)) return;
  if (LevelsData* level = currentLevel()) gameTime = level->LevelsTime;
  setActive(Objective_Dialouge, false);
}

// ---- countdown ------------------------------------------------------------------------------

std::string gameManager::formatTime(float minutes, float seconds, float miliseconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", std::lround(minutes), std::lround(seconds),
                std::lround(miliseconds));
  return buf;
}

void gameManager::showTime() {
  if (Text* t = gamePlayTime.get()) t->text = formatTime(minutes, seconds, miliseconds);
}

void gameManager::update() {
  LevelsData* level = currentLevel();
  if (level && level->IfLevelConsistTime && IsGameStart) countdownStep();
}

void gameManager::countdownStep() {
  if (!IsTimeStart) {
    setActive(TimeUi, true);
    IsTimeStart = true;
  }
  const float dt = time().deltaTime;
  if (gameTime > 0.0f) {
    gameTime -= dt;
    minutes = std::floor(gameTime / 60.0f);
    seconds = std::floor(gameTime - minutes * 60.0f);
    miliseconds += dt * 100.0f;
    showTime();
    if (miliseconds > 90.0f) miliseconds = 0.0f;
  }
  if (gameTime <= 0.0f && phase_ == Phase::Playing) {
    minutes = seconds = miliseconds = 0.0f;
    showTime();
    FailLevel(FailReason::TimeUp);
    setActive(timeAlarm, false);
  }
  if (gameTime <= kLowTime && !IsTimeLess && !IsCompleted) {
    setActive(timeAlarm, true);
    IsTimeLess = true;
  } else if (gameTime > kLowTime) {
    setActive(timeAlarm, false);
  }
  if (IsCompleted) setActive(timeAlarm, false);
}

// ---- pause and controls ---------------------------------------------------------------------

void gameManager::Pause() {
  if (!enterPhase(Phase::Paused)) return;
  buttonClick();
  engine().time().timeScale = 0.0f;
  setActive(Map, false);
  showDialog(0, true);
  engine().service<AudioSystem>().setListenerVolume(0.0f);
  setActive(hud, false);
  requestAd(adLocation::Pause);
}

void gameManager::Resume() {
  if (phase_ != Phase::Paused || !enterPhase(resumePhase_)) return;
  buttonClick();
  setActive(Map, true);
  engine().time().timeScale = 1.0f;
  showDialog(0, false);
  setActive(hud, true);
  engine().service<AudioSystem>().setListenerVolume(1.0f);
  requestAd(adLocation::Resume);
}

void gameManager::buttonClick() {
  if (AudioSource* s = BtnSFX.get()) s->PlayOneShot();
}

void gameManager::UsingThirdPerson() {
  setActive(Car_Hud, false);
  setActive(JoyStick, true);
}

void gameManager::UsingCar() {
  setActive(Car_Hud, true);
  setActive(JoyStick, false);
}

void gameManager::OnHit() {
  // A level that has ended counts no more hits.
  if (phase_ == Phase::Failed || phase_ == Phase::Completed || phase_ == Phase::Paused) return;
  ++HitCount;
  if (HitCount < kHitsToFail) {
    if (HitCount < static_cast<int>(HitIndicator.size()))
      if (Toggle* t = HitIndicator[HitCount].get()) t->setIsOn(false);
  } else {
    FailLevel(FailReason::ThreeHits);
  }
}

// ---- parking --------------------------------------------------------------------------------

void gameManager::OnParkedImg() {
  startRoutine(WhenParked());
}

Routine gameManager::WhenParked() {
  setActive(ParkedImg, true);
  co_await WaitForSeconds{1.0f};
  setActive(ParkedImg, false);
}

void gameManager::OnPark() {
  if (phase_ == Phase::Failed || phase_ == Phase::Completed) return;  // one outcome per level
  if (LevelsData* level = currentLevel()) setActive(level->Levels, false);
  if (LevelNumber >= 0 && LevelNumber < static_cast<int>(OnCompleteCutScene.size()))
    setActive(OnCompleteCutScene[LevelNumber], true);
  OnLevelComplete();
}

void gameManager::startFade() {
  if (GameObject* f = Fading.get())
    if (auto* a = f->getComponent<Animator>()) a->SetBool("IsFade", true);
}

void gameManager::OpenUrl(std::string UrlToBeLoaded) {
  engine().service<AppServices>().openUrl(UrlToBeLoaded);
}

// ---- registration ---------------------------------------------------------------------------

using LevelsData = gameManager::LevelsData;

KB_RECORD(LevelsData) {
  t.field("IfLevelConsistTime", &LevelsData::IfLevelConsistTime)
      .field("LevelsTime", &LevelsData::LevelsTime)
      .field("Levels", &LevelsData::Levels);
}

KB_COMPONENT(gameManager) {
  using G = gameManager;
  t.field("gamePlayTime", &G::gamePlayTime)
      .field("Objective", &G::Objective)
      .field("letterPause", &G::letterPause)
      .field("sound", &G::sound)
      .field("objective_text", &G::objective_text)
      .field("textComp", &G::textComp)
      .field("hud", &G::hud)
      .field("TimeUi", &G::TimeUi)
      .field("timeAlarm", &G::timeAlarm)
      .field("LevelParent", &G::LevelParent)
      .field("OnComplete_CS_Parent", &G::OnComplete_CS_Parent)
      .field("Fading", &G::Fading)
      .field("Objective_Dialouge", &G::Objective_Dialouge)
      .field("Map", &G::Map)
      .field("JoyStick", &G::JoyStick)
      .field("Car_Hud", &G::Car_Hud)
      .field("ParkedImg", &G::ParkedImg)
      .field("BtnSFX", &G::BtnSFX)
      .field("Dialogs", &G::Dialogs)
      .field("LevelObjectives", &G::LevelObjectives)
      .field("HitIndicator", &G::HitIndicator)
      .field("Loading", &G::Loading)
      .field("AllLevelsData", &G::AllLevelsData)
      .field("FailReasonText", &G::FailReasonText)
      .field("ObjectiveLine", &G::ObjectiveLine)
      .field("ObjectiveLineText", &G::ObjectiveLineText)
      .field("objectiveLineSeconds", &G::objectiveLineSeconds)
      .field("objective_line", &G::objective_line)
      // run-time state, listed so tools and scenes can show and seed it
      .field("gameTime", &G::gameTime)
      .field("miliseconds", &G::miliseconds)
      .field("seconds", &G::seconds)
      .field("minutes", &G::minutes)
      .field("LevelNumber", &G::LevelNumber)
      .field("isGameOver", &G::isGameOver)
      .field("IsTimeStart", &G::IsTimeStart)
      .field("IsTimeLess", &G::IsTimeLess)
      .field("isLevelCompButRetry", &G::isLevelCompButRetry)
      .field("IsGameStart", &G::IsGameStart)
      .field("IsLastCutScene", &G::IsLastCutScene)
      .field("message", &G::message)
      .field("OnCompleteCutScene", &G::OnCompleteCutScene)
      .field("IsCompleted", &G::IsCompleted)
      .field("HitCount", &G::HitCount)
      .op("StartObjective", &G::StartObjective)
      .op("TypeText", &G::TypeText)
      .op("OK_Objective", &G::OK_Objective)
      .op("Pause", &G::Pause)
      .op("Resume", &G::Resume)
      .op("buttonClick", &G::buttonClick)
      .op("UsingThirdPerson", &G::UsingThirdPerson)
      .op("UsingCar", &G::UsingCar)
      .op("OnHit", &G::OnHit)
      .op("OnParkedImg", &G::OnParkedImg)
      .op("WhenParked", &G::WhenParked)
      .op("OnPark", &G::OnPark)
      .op("OpenUrl", &G::OpenUrl)
      .op("OnLevelFail", &G::OnLevelFail)
      .op("MissionFailed", &G::MissionFailed)
      .op("OnLevelComplete", &G::OnLevelComplete)
      .op("MissionCompleted", &G::MissionCompleted)
      .op("GameCompleted", &G::GameCompleted)
      .op("OnFailAndRewardComplete", &G::OnFailAndRewardComplete)
      .op("Next", &G::Next)
      .op("Retry", &G::Retry)
      .op("Menu", &G::Menu);
}

KB_COMPONENT(RetryTicket) {
  t.field("level", &RetryTicket::level);
}

}  // namespace kb
