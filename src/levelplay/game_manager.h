// The level controller of the gameplay scene: picks the level from the saved progress, runs its
// objective, countdown, pause, control overlays, hits and parking, and ends it (outcome in
// game_manager_outcome.cpp).
#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/record.h"
#include "platform/services/scene_loader.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace kb {

// The one phase a level is in. Every transition goes through gameManager::enterPhase, and the
// designers' flags (IsGameStart, isGameOver, IsCompleted, IsLastCutScene) are written only from it.
enum class LevelPhase { Briefing, Playing, Paused, Parking, Completed, Failed };

// Why a level failed, for the failure dialog.
enum class FailReason { Unknown, TimeUp, ThreeHits, Pedestrian };

class gameManager : public Component {
 public:
  struct LevelsData : Record {
    bool IfLevelConsistTime = false;
    float LevelsTime = 0.0f;
    Ref<GameObject> Levels;
  };

  // A series has ten levels; completing index 9 (or above 8) ends it.
  static constexpr int kLevelsPerSeries = 10;

  static Ref<gameManager> instance;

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

  // ---- run-time ----
  float gameTime = 0.0f;
  float miliseconds = 0.0f;
  float seconds = 0.0f;
  float minutes = 0.0f;
  int LevelNumber = 0;
  bool isGameOver = false;
  bool IsTimeStart = false;
  bool IsTimeLess = false;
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
  void OnFailAndRewardComplete();
  void Next();
  void Retry();
  void Menu();
  // This load of the scene replays the level the player chose Retry on: play starts in the
  // driver's seat, with the objective in one line.
  bool retrying() const { return retrying_; }

  // ---- phases ----
  LevelPhase phase() const { return phase_; }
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
  static std::string formatTime(float minutes, float seconds, float miliseconds);

 private:
  bool enterPhase(LevelPhase next);
  void countdownStep();
  void showTime();
  // Scene references the level does not use may be empty: they are skipped.
  void setActive(const Ref<GameObject>& o, bool active);
  void showDialog(std::size_t index, bool active);
  void progressAdvance();
  void loadScene(const std::string& name);
  Routine ShowObjectiveLine();
  int levelCount() const { return static_cast<int>(AllLevelsData.size()); }
  LevelsData* currentLevel();

  // What this load played and what its outcome wrote, so Retry can undo exactly that.
  LevelPhase phase_ = LevelPhase::Briefing;
  LevelPhase resumePhase_ = LevelPhase::Briefing;  // where Resume returns to
  FailReason failReason_ = FailReason::Unknown;
  bool objectiveConfirmed_ = false;
  bool goalReached_ = false;
  int playedLevel_ = 0;
  bool progressAdvanced_ = false;
  bool raisedLevelCompleted_ = false;
  bool retrying_ = false;
};

// Left by Retry on an object that survives the scene load, for the next level controller.
class RetryTicket : public Component {
 public:
  int level = -1;  // index of the level to replay
};

}  // namespace kb
