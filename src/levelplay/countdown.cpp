/*
 * Advances the level's countdown by one frame and reports in a Tick what the display has to
 * change, touching no scene object itself. The owner applies that result.
 */
#include "levelplay/countdown.h"

#include <cmath>
#include <cstdio>

namespace kb {

std::string Countdown::format(float minutes, float seconds, float miliseconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", std::lround(minutes), std::lround(seconds),
                std::lround(miliseconds));
  return buf;
}

Countdown::Tick Countdown::tick(float dt, bool playing, bool completed) {
  Tick t;
  if (!IsTimeStart) {
    t.show = true;
    IsTimeStart = true;
  }
  if (gameTime > 0.0f) {
    gameTime -= dt;
    // With 75.4 s left this gives 1 minute and 15 seconds.
    minutes = std::floor(gameTime / 60.0f);
    seconds = std::floor(gameTime - minutes * 60.0f);
    miliseconds += dt * 100.0f;
    t.redraw = true;
    t.digits = text();
    if (miliseconds > 90.0f) miliseconds = 0.0f;
  }
  if (gameTime <= 0.0f && playing) {
    minutes = seconds = miliseconds = 0.0f;
    t.redraw = t.ranOut = true;
    t.digits = text();
    t.alarm = Tick::Alarm::Off;
  }
  // IsTimeLess lets this branch ask for the alarm once; later frames in the last ten seconds do
  // not raise it again.
  if (gameTime <= kLowTime && !IsTimeLess && !completed) {
    t.alarm = Tick::Alarm::On;
    IsTimeLess = true;
  } else if (gameTime > kLowTime) {
    t.alarm = Tick::Alarm::Off;
  }
  if (completed) t.alarm = Tick::Alarm::Off;
  return t;
}

}  // namespace kb
