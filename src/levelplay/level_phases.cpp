/*
 * Decides which phase changes a level may make and which time scale results. A refused change
 * leaves the state untouched; in the time scale, leaving outranks a pause, and a pause outranks
 * the outcome's clock.
 */
#include "levelplay/level_phases.h"

namespace kb {

using Phase = LevelPhase;

bool LevelPhases::allowed(Phase from, Phase to, Phase resumeTo) {
  // Checked before the table, so a paused briefing can resume although the table refuses Briefing.
  // Paused to Paused fails here too, which keeps resumePhase_ from ever being Paused.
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

bool LevelPhases::enter(Phase next) {
  if (leaving_ || !allowed(phase_, next, resumePhase_)) return false;
  if (next == Phase::Paused) resumePhase_ = phase_;
  if (next == Phase::Playing) objectiveConfirmed_ = true;
  if (next == Phase::Parking) goalReached_ = true;
  phase_ = next;
  return true;
}

void LevelPhases::settle(OutcomeClock clock) {
  clock_ = clock;
}

float LevelPhases::timeScale() const {
  if (leaving_) return 1.0f;
  if (phase_ == Phase::Paused) return 0.0f;
  switch (clock_) {
    case OutcomeClock::Running:
      return 1.0f;
    case OutcomeClock::SlowMotion:
      return kSlowMotion;
    case OutcomeClock::Stopped:
      return 0.0f;
  }
  return 1.0f;
}

}  // namespace kb
