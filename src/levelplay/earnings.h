// What a completed level earns: its stars (parked, no hit, time to spare) and the cash they pay,
// worked out from the rewards table, and the stored stars and cash read with damage caught.
#pragma once
#include <string>

namespace kb {

class Log;
class Settings;

// The figures of the rewards table (designer-set on the gameplay scene's LevelRewards).
struct RewardRates {
  int FirstBase = 200;       // the first completion of a level pays this...
  int PerStar = 100;         // ...plus this per star; a replay pays this per star it improves
  int ReplayCash = 50;       // a replay pays this as well
  float TimeMargin = 0.25f;  // share of a time limit still left that earns the time star
};

// One completion, as the level saw it.
struct LevelResult {
  int hits = 0;
  bool timed = false;
  float timeLimit = 0.0f;  // timed levels: the limit, and what was left of it
  float timeLeft = 0.0f;
  float playTime = 0.0f;  // seconds from the objective's OK to the car at rest in its bay
  float parTime = 0.0f;   // levels without a limit: the time that earns the time star
};

// 1 for parking, +1 with no hit, +1 with the time to spare (a margin of the limit left, or no
// slower than the par time).
int starsFor(const LevelResult& r, const RewardRates& rates);

// The cash a completion pays, given the best stars stored before it (0: never completed).
int payoutFor(const RewardRates& rates, int stars, int bestBefore);

// "Level_Stars_<series>_<index>": the best stars earned in that level, 0 to 3.
std::string levelStarsKey(int series, int index);

// The stored stars of a level; a value outside 0 to 3 gives one error line naming the key and
// reads as 0.
int readStars(Settings& settings, Log& log, int series, int index);

// Seconds as "1:05".
std::string clockText(float seconds);

}  // namespace kb
