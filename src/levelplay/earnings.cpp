/*
 * Rates a finished level in stars, turns stars into cash and reads stored stars back. The
 * functions keep no state of their own.
 */
#include "levelplay/earnings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

int starsFor(const LevelResult& r, const RewardRates& rates) {
  int stars = 1;
  if (r.hits == 0) ++stars;
  // With a 120 s limit and the default margin of 0.25, 30 s left earns the star.
  const bool quick = r.timed ? r.timeLeft >= rates.TimeMargin * r.timeLimit
                             : r.parTime > 0.0f && r.playTime <= r.parTime;
  if (quick) ++stars;
  return stars;
}

int payoutFor(const RewardRates& rates, int stars, int bestBefore) {
  if (bestBefore <= 0) return rates.FirstBase + rates.PerStar * stars;
  // At the default rates, going from 1 star to 3 pays 50 + 100 * 2 = 250; a worse replay pays 50.
  return rates.ReplayCash + rates.PerStar * std::max(0, stars - bestBefore);
}

std::string levelStarsKey(int series, int index) {
  return "Level_Stars_" + std::to_string(series) + "_" + std::to_string(index);
}

int readStars(Settings& settings, Log& log, int series, int index) {
  const std::string key = levelStarsKey(series, index);
  const int v = settings.getInt(key);
  if (v < 0 || v > 3) {
    log.error("rewards: " + key + " holds " + std::to_string(v) + ", not 0 to 3; reading 0");
    return 0;
  }
  return v;
}

std::string clockText(float seconds) {
  // Rounding before the split turns 59.6 into 1:00, not 0:60.
  const long total = std::lround(std::max(0.0f, seconds));
  const long s = total % 60;
  return std::to_string(total / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace kb
