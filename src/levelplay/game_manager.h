// The level controller of the gameplay scene: picks the level from the saved progress, runs its
// objective, countdown, pause, control overlays, hits and parking, and ends it (outcome in
// game_manager_outcome.cpp). It keeps the fields and operations the scenes bind to and delegates:
// the phases to LevelPhases, the countdown to Countdown, the saved progress to level_progress.h.
#pragma once
#include <string>
#include <vector>

#include "levelplay/countdown.h"
#include "levelplay/level_phases.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/record.h"
#include "platform/render/sprite.h"
#include "platform/services/scene_loader.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "progress/level_progress.h"
#include "progress/played_level.h"

namespace kb {

// Why a level failed, for the failure dialog.
enum class FailReason { Unknown, TimeUp, ThreeHits, Pedestrian };

// Every phase change goes through enterPhase, which writes the designers' flags (IsGameStart,
// isGameOver, IsCompleted, IsLastCutScene) and the time scale from the phase machine.
class gameManager : public PlayedLevel, public Countdown {
 public:
  struct LevelsData : Record {
    bool IfLevelConsistTime = false;
    float LevelsTime = 0.0f;
    Ref<GameObject> Levels;
  };

  static constexpr int kLevelsPerSeries = kb::kLevelsPerSeries;

  static Ref<gameManager>& instance(Engine& engine);

  // ---- designer-set ----
  Ref<Text> gamePlayTime;
  Ref<Image> Objective;
  float letterPause = 0.1f;
  Ref<AudioSource> sound;
  std::string objective_text;
  Ref<Text> textComp;
  Ref<GameObject> hud;
  Ref<GameObject> TimeUi;
  Ref<GameObject> timeAlarm;
  Ref<GameObject> LevelParent;
  Ref<GameObject> OnComplete_CS_Parent;
  Ref<GameObject> Fading;
  Ref<GameObject> Objective_Dialouge;
  Ref<GameObject> Map;
  Ref<GameObject> JoyStick;
  Ref<GameObject> Car_Hud;
  Ref<GameObject> ParkedImg;
  Ref<AudioSource> BtnSFX;
  std::vector<Ref<GameObject>> Dialogs;
  std::vector<Sprite> LevelObjectives;
  std::vector<Ref<Toggle>> HitIndicator;
  Ref<SceneLoader> Loading;
  std::vector<LevelsData> AllLevelsData;
  // The failure dialog's line that says why the level failed (may be empty).
  Ref<Text> FailReasonText;
  // A retried level skips the objective dialog: this banner shows the objective in one line.
  Ref<GameObject> ObjectiveLine;
  Ref<Text> ObjectiveLineText;
  float objectiveLineSeconds = 5.0f;  // it goes by itself after this, or at a tap

  // ---- run-time (the countdown's fields come from Countdown) ----
  int LevelNumber = 0;
  bool isGameOver = false;
  bool isLevelCompButRetry = false;
  bool IsGameStart = false;
  bool IsLastCutScene = false;
  std::string message;
  std::string objective_line;  // the level's objective in one line (LevelBriefing)
  std::vector<Ref<GameObject>> OnCompleteCutScene;
  bool IsCompleted = false;
  int HitCount = 0;

  // ---- lifecycle ----
  void onCreate() override;
  void onStart() override;
  void update() override;

  // ---- level controller ----
  void StartObjective();
  Routine TypeText();
  void OK_Objective();
  void Pause();
  void Resume();
  void buttonClick();
  void UsingThirdPerson();
  void UsingCar();
  void OnHit();
  void OnParkedImg();
  Routine WhenParked();
  void OnPark();
  void OpenUrl(std::string UrlToBeLoaded);

  // ---- outcome ----
  void OnLevelFail();
  Routine MissionFailed();
  void OnLevelComplete();
  Routine MissionCompleted();
  Routine GameCompleted();
  void OnFailAndRewardComplete() override;
  void Next() override;
  void Retry();
  void Menu() override;
  int levelIndex() const override { return LevelNumber; }
  // This load of the scene replays the level the player chose Retry on: play starts in the
  // driver's seat, with the objective in one line.
  bool retrying() const { return retrying_; }

  // ---- phases ----
  LevelPhase phase() const { return phases_.phase(); }
  FailReason failReason() const { return failReason_; }
  // The car reached its goal (at rest in a bay, or in a completion zone): from here on neither the
  // time-out nor a failure ends the level. False when the level is already past playing.
  bool BeginParking();
  // Fails the level for a reason; ignored once the goal is reached or an outcome has begun.
  void FailLevel(FailReason reason);
  static const char* failReasonLine(FailReason reason);

  // Starts the full-screen fade ("IsFade" on Fading's animator).
  void startFade();
  // The countdown display: each value rounded, two digits at least, joined by colons.
  static std::string formatTime(float minutes, float seconds, float miliseconds) {
    return Countdown::format(minutes, seconds, miliseconds);
  }

 private:
  bool enterPhase(LevelPhase next);
  // Writes what follows from the phase: the designers' flags and the time scale.
  void followPhase();
  void settle(OutcomeClock clock);
  void leave();
  void countdownStep();
  // Scene references the level does not use may be empty: they are skipped.
  void setActive(const Ref<GameObject>& o, bool active);
  void showDialog(std::size_t index, bool active);
  void loadScene(const std::string& name);
  Routine ShowObjectiveLine();
  int levelCount() const { return static_cast<int>(AllLevelsData.size()); }
  LevelsData* currentLevel();

  LevelPhases phases_;
  FailReason failReason_ = FailReason::Unknown;
  // What this load played and what its outcome wrote, so Retry can undo exactly that.
  int playedLevel_ = 0;
  ProgressWrites progress_;
  bool retrying_ = false;
};

// Left by Retry on an object that survives the scene load, for the next level controller.
class RetryTicket : public Component {
 public:
  int level = -1;  // index of the level to replay
};

}  // namespace kb
