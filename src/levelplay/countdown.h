// The level's countdown: the time left, the digits it shows, when it runs out and when the
// low-time alarm shows. A value type the level controller holds its countdown fields in.
#pragma once
#include <string>

namespace kb {

struct Countdown {
  // The designers' names: time left, and the three displayed values.
  float gameTime = 0.0f;
  float miliseconds = 0.0f;
  float seconds = 0.0f;
  float minutes = 0.0f;
  bool IsTimeStart = false;  // the countdown is on show
  bool IsTimeLess = false;   // the low-time alarm has been raised

  // What one frame of the countdown asks of the display.
  struct Tick {
    bool show = false;    // the countdown appears (its first frame)
    bool redraw = false;  // the digits changed to `digits`
    std::string digits;
    bool ranOut = false;  // the time ran out while playing: the level fails
    enum class Alarm { Keep, On, Off } alarm = Alarm::Keep;
  };

  // Runs the countdown `dt` seconds on. `playing`: the level is in play (time can run out);
  // `completed`: the level is completed (no alarm).
  Tick tick(float dt, bool playing, bool completed);

  // The digits shown: each value rounded, two digits at least, joined by colons.
  std::string text() const { return format(minutes, seconds, miliseconds); }
  static std::string format(float minutes, float seconds, float miliseconds);

  static constexpr float kLowTime = 10.0f;
};

}  // namespace kb
