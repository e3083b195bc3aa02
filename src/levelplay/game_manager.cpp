/*
 * Runs a level from its objective towards its outcome. onCreate settles which level is played and
 * onStart prepares its scene objects. Phase changes then go through phases_, and followPhase
 * copies the result into the public flags and the time scale. OK_Objective, Pause and Resume touch
 * the screen only once their phase is granted, while the countdown and the car's hits can end the
 * level through FailLevel.
 */
#include "levelplay/game_manager.h"

#include "ads/ads_manager.h"
#include "levelplay/typewriter.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/services/app_services.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

// Returns the engine's own slot by reference, which is how onCreate can fill it by assignment.
Ref<gameManager>& gameManager::instance(Engine& engine) {
  return engine.instance<gameManager>();
}

namespace {
constexpr float kTargetFrameRate = 60;
constexpr int kHitsToFail = 3;
// onCreate finds the ticket object by this name, so whatever creates one must use the same name.
constexpr const char* kRetryTicket = "RetryTicket";

using Phase = LevelPhase;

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
  // The stored number counts from 1 and LevelNumber from 0, so a stored 3 plays index 2. On other
  // platforms the value already in LevelNumber is used.
  if (levelFromSavedProgress(app.platform()))
    wanted = store.hasKey(keys::LevelNumber) ? store.getInt(keys::LevelNumber) - 1LL : 0;
  // An out-of-range level would index past the level arrays: play the nearest real one.
  if (levelCount() == 0) {
    log().error("gameManager: AllLevelsData has no levels");
    LevelNumber = 0;
  } else if (wanted < 0 || wanted >= levelCount()) {
    // With 10 levels, a stored 0 becomes -1 and plays index 0, while a stored 14 becomes 13 and
    // plays index 9.
    const int fixed = wanted < 0 ? 0 : levelCount() - 1;
    log().error("gameManager: level " + std::to_string(wanted + 1) + " is outside 1 … " +
                std::to_string(levelCount()) + "; playing level " + std::to_string(fixed + 1));
    LevelNumber = fixed;
  } else {
    LevelNumber = static_cast<int>(wanted);
  }
  // Copied after the correction above, so it holds the index really in use.
  playedLevel_ = LevelNumber;
  // The ticket is destroyed whether it matches or not, so it serves one load only. A ticket for a
  // different level leaves retrying_ false and the level opens in the usual way.
  if (GameObject* ticket = engine().findByName(kRetryTicket)) {
    const RetryTicket* t = ticket->getComponent<RetryTicket>();
    retrying_ = t && t->level == LevelNumber;
    engine().destroy(*ticket);
    if (retrying_) log().plain("gameManager: retrying level " + std::to_string(LevelNumber + 1));
  }
  // Only an empty slot is filled, so a second manager does not displace the first. Both slots are
  // set together and name the same object.
  if (Ref<gameManager>& first = instance(engine()); !first) {
    first = Ref<gameManager>(this);
    PlayedLevel::instance(engine()) = Ref<PlayedLevel>(this);
  }
}

// On false the flags and the time scale stay as they were, so a caller can return before changing
// anything on screen.
bool gameManager::enterPhase(LevelPhase next) {
  if (!phases_.enter(next)) return false;
  followPhase();
  return true;
}

// The flags are copies derived from phases_. Writing one of them directly does not change the
// phase, and the next call here overwrites it.
void gameManager::followPhase() {
  IsGameStart = phases_.gameStarted();
  isGameOver = phases_.failed();
  IsCompleted = phases_.completed();
  IsLastCutScene = phases_.goalReached();
  // The one place the level's time scale is written: it follows the phase.
  engine().time().timeScale = phases_.timeScale();
}

// Like leave below, this changes phases_ without going through enterPhase, so it has to call
// followPhase itself or the flags and time scale would still show the old state.
void gameManager::settle(OutcomeClock clock) {
  phases_.settle(clock);
  followPhase();
}

void gameManager::leave() {
  phases_.leave();
  followPhase();
}

// CheckTriggers gives up when this returns false, before it fades the screen or waits to complete
// the level.
bool gameManager::BeginParking() {
  return enterPhase(Phase::Parking);
}

void gameManager::onStart() {
  // A fresh set of phases, followed at once, replaces flag values seeded by the scene and whatever
  // time scale was in force.
  phases_ = LevelPhases();
  followPhase();
  // Pause sets this to 0 on a service of the engine, so a new level sets its own value instead of
  // relying on the one it finds.
  engine().service<AudioSystem>().setListenerVolume(1.0f);
  for (auto& d : Dialogs)
    if (GameObject* o = d.get()) o->setActive(false);
  // A retry skips the dialog; the retrying_ block further down starts play instead.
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
  // Without a parent the list is empty, so no index passes the size test in the loop below and
  // csParent is not dereferenced there.
  OnCompleteCutScene.assign(csParent ? csParent->childCount() : 0, Ref<GameObject>());
  setActive(TimeUi, false);
  GameObject* levelParent = LevelParent.get();
  for (std::size_t i = 0; i < AllLevelsData.size(); ++i) {
    // Objects are matched by position: child i of LevelParent belongs to entry i of AllLevelsData,
    // and the cut scenes follow the same order. Reordering the children changes which level is
    // shown.
    AllLevelsData[i].Levels = Ref<GameObject>(levelParent ? levelParent->child(i) : nullptr);
    if (i < OnCompleteCutScene.size()) OnCompleteCutScene[i] = Ref<GameObject>(csParent->child(i));
  }
  if (LevelsData* level = currentLevel()) setActive(level->Levels, true);
  if (retrying_) {
    // OK_Objective enters Playing and loads the time limit without a dialog; the short line then
    // tells the player the goal. This has to come after phases_ is reset above.
    OK_Objective();
    startRoutine(ShowObjectiveLine());
  }
  requestAd(engine(), adLocation::GamePlay);
}

Routine gameManager::ShowObjectiveLine() {
  if (Text* t = ObjectiveLineText.get()) t->text = objective_line;
  setActive(ObjectiveLine, !objective_line.empty());
  // Counts real seconds, so the line's time on screen does not depend on the time scale the phase
  // sets.
  co_await WaitForSecondsRealtime{objectiveLineSeconds};
  setActive(ObjectiveLine, false);
}

// Null when LevelNumber is out of range, which covers an empty AllLevelsData too, so callers test
// the result before using it.
gameManager::LevelsData* gameManager::currentLevel() {
  if (LevelNumber < 0 || LevelNumber >= levelCount()) return nullptr;
  return &AllLevelsData[LevelNumber];
}

// An empty reference is skipped silently, so a scene may leave these objects unset. showDialog
// logs an error instead.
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

// The objective dialog opens on a level running at full speed: the phase already says so.
void gameManager::StartObjective() {
  followPhase();
}

// The reveal receives the addresses of these fields, not copies, so they must stay alive while it
// runs.
Routine gameManager::TypeText() {
  return typeRevealWithSound(
      {this, 0.2f, &objective_text, &message, &textComp, &letterPause, &sound});
}

void gameManager::OK_Objective() {
  // The phase is asked for first, so a refused call leaves a running gameTime alone. The limit is
  // loaded here and not in onStart, so reading the objective costs no time.
  if (!enterPhase(Phase::Playing)) return;
  if (LevelsData* level = currentLevel()) gameTime = level->LevelsTime;
  setActive(Objective_Dialouge, false);
}

// ---- countdown ------------------------------------------------------------------------------

void gameManager::update() {
  LevelsData* level = currentLevel();
  // Levels without a limit do not reach the countdown, so a gameTime of 0 cannot fail them.
  if (level && level->IfLevelConsistTime && IsGameStart) countdownStep();
}

void gameManager::countdownStep() {
  const Tick t = tick(time().deltaTime, phase() == Phase::Playing, IsCompleted);
  if (t.show) setActive(TimeUi, true);
  if (t.redraw)
    if (Text* text = gamePlayTime.get()) text->text = t.digits;
  if (t.ranOut) FailLevel(FailReason::TimeUp);
  // Keep means the countdown asks for no change, and timeAlarm stays as it is.
  if (t.alarm != Tick::Alarm::Keep) setActive(timeAlarm, t.alarm == Tick::Alarm::On);
}

// ---- pause and controls ---------------------------------------------------------------------

void gameManager::Pause() {
  // A refusal returns before the click, the dialog and the ad request.
  if (!enterPhase(Phase::Paused)) return;
  buttonClick();
  setActive(Map, false);
  showDialog(0, true);
  engine().service<AudioSystem>().setListenerVolume(0.0f);
  setActive(hud, false);
  requestAd(engine(), adLocation::Pause);
}

void gameManager::Resume() {
  // The phase to go back to comes from phases_ and is not assumed to be Playing. The test for
  // Paused keeps a stray call from changing the phase of a running level.
  if (phase() != Phase::Paused || !enterPhase(phases_.resumePhase())) return;
  buttonClick();
  setActive(Map, true);
  showDialog(0, false);
  setActive(hud, true);
  engine().service<AudioSystem>().setListenerVolume(1.0f);
  requestAd(engine(), adLocation::Resume);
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

// The first two hits leave the level running; the third brings HitCount to kHitsToFail and fails
// it. CheckTriggers holds back further hits during its cooldown, so one crash with several
// contacts is not counted several times.
void gameManager::OnHit() {
  // A level that has ended counts no more hits.
  if (phase() == Phase::Failed || phase() == Phase::Completed || phase() == Phase::Paused) return;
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
  if (phase() == Phase::Failed || phase() == Phase::Completed) return;  // one outcome per level
  // The level's objects are hidden before the cut scene with the same index appears. A level
  // without a cut scene skips that step and still completes.
  if (LevelsData* level = currentLevel()) setActive(level->Levels, false);
  if (LevelNumber >= 0 && LevelNumber < static_cast<int>(OnCompleteCutScene.size()))
    setActive(OnCompleteCutScene[LevelNumber], true);
  OnLevelComplete();
}

// The Animator must sit on the Fading object itself, as children are not searched. The method
// leaves IsFade set to true.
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

// The strings are the names by which tools and scenes reach these members, so a renamed member
// should keep its string.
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
  // Counts from 0, as onCreate compares it directly with LevelNumber.
  t.field("level", &RetryTicket::level);
}

}  // namespace kb
