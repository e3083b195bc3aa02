// The level's phase machine: the one phase a level is in, the transitions it may take, the
// designers' flags read from it, and the time scale that follows from it.
#pragma once

namespace kb {

enum class LevelPhase { Briefing, Playing, Paused, Parking, Completed, Failed };

// How time runs once an outcome has played out: the failure stops it, the completion runs it
// in slow motion behind its dialog, the end of the series stops it.
enum class OutcomeClock { Running, SlowMotion, Stopped };

class LevelPhases {
 public:
  static constexpr float kSlowMotion = 0.25f;

  LevelPhase phase() const { return phase_; }
  // Where Resume returns to (the phase the pause interrupted).
  LevelPhase resumePhase() const { return resumePhase_; }

  // Takes the transition when the table allows it; false (and nothing changes) otherwise.
  // Paused returns only to where it was paused; the outcomes (Completed, Failed) are final for
  // this load of the scene, so no pair of triggers can give a level two outcomes.
  bool enter(LevelPhase next);
  static bool allowed(LevelPhase from, LevelPhase to, LevelPhase resumeTo);

  // The outcome's sequence has played out: time stops or slows.
  void settle(OutcomeClock clock);
  // The level is being left (Next, Retry, Menu): time runs at full speed for what comes next.
  void leave() { leaving_ = true; }

  // The time scale this phase runs at: 0 while paused, then the outcome's clock.
  float timeScale() const;

  // The designers' flags. A pause keeps the outcome it interrupted.
  bool gameStarted() const { return objectiveConfirmed_ && phase_ != LevelPhase::Paused; }
  bool failed() const { return settled() == LevelPhase::Failed; }
  bool completed() const { return settled() == LevelPhase::Completed; }
  bool goalReached() const { return goalReached_; }
  // The phase with a pause seen through: what the level is doing when it runs.
  LevelPhase settled() const { return phase_ == LevelPhase::Paused ? resumePhase_ : phase_; }
  // The level has an outcome (paused or not).
  bool ended() const { return failed() || completed(); }

 private:
  LevelPhase phase_ = LevelPhase::Briefing;
  LevelPhase resumePhase_ = LevelPhase::Briefing;
  OutcomeClock clock_ = OutcomeClock::Running;
  bool objectiveConfirmed_ = false;
  bool goalReached_ = false;
  bool leaving_ = false;
};

}  // namespace kb
