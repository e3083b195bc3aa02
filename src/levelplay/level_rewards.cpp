#include "levelplay/level_rewards.h"

#include <algorithm>

#include "levelplay/game_manager.h"
#include "levelplay/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"

namespace kb {

Ref<LevelRewards> LevelRewards::instance;

void LevelRewards::onCreate() {
  if (!instance) instance = Ref<LevelRewards>(this);
  for (const Ref<GameObject>& star : Stars)
    if (GameObject* s = star.get()) s->setActive(false);
}

// Play time runs from the objective's OK until the goal is reached; pauses hold the game time.
void LevelRewards::update() {
  if (gameManager* gm = gameManager::instance.get())
    if (gm->phase() == LevelPhase::Playing) playTime_ += time().deltaTime;
}

void LevelRewards::Award() {
  gameManager* gm = gameManager::instance.get();
  if (!gm || awarded_) return;
  awarded_ = true;
  const int level = gm->LevelNumber;
  LevelResult r;
  r.hits = gm->HitCount;
  if (level >= 0 && level < static_cast<int>(gm->AllLevelsData.size())) {
    const gameManager::LevelsData& data = gm->AllLevelsData[level];
    r.timed = data.IfLevelConsistTime;
    r.timeLimit = data.LevelsTime;
    r.timeLeft = std::max(0.0f, gm->gameTime);
  }
  r.playTime = playTime_;
  if (level >= 0 && level < static_cast<int>(ParTimes.size())) r.parTime = ParTimes[level];
  if (!r.timed && !(r.parTime > 0.0f))
    log().error("rewards: level " + std::to_string(level + 1) +
                " has no time limit and no par time in ParTimes; it earns no time star");
  stars_ = starsFor(r, rates());

  Settings& s = settingsOf(engine());
  const int series = s.getInt(keys::SceneNumber);
  const int best = readStars(s, log(), series, level);
  pay_ = payoutFor(rates(), stars_, best);
  const long long cash = static_cast<long long>(readCash(s, log())) + pay_;
  {
    const SettingsBatch oneChange(s);
    if (stars_ > best) s.setInt(levelStarsKey(series, level), stars_);
    s.setInt(keys::Cash, static_cast<int>(std::min<long long>(cash, 2147483647LL)));
  }
  log().plain("rewards: level " + std::to_string(level + 1) + " parked in " +
              clockText(r.playTime) + " with " + std::to_string(r.hits) +
              " hits: " + std::to_string(stars_) + " stars (best " +
              std::to_string(std::max(best, stars_)) + "), " + std::to_string(pay_) + " cash");

  if (Text* t = TimeText.get()) t->text = "TIME " + clockText(r.playTime);
  if (Text* t = HitsText.get()) t->text = "HITS " + std::to_string(r.hits);
  if (Text* t = CashText.get()) t->text = "+ $ 0";
  if (Text* t = BestText.get())
    t->text = best <= 0       ? "First time: full pay!"
              : stars_ > best ? "New best!"
                              : "Replay: " + std::to_string(ReplayCash) + " for another go";
  startRoutine(ShowResults());
}

Routine LevelRewards::ShowResults() {
  // Real time: the level runs on in slow motion behind the dialog.
  const int shown = std::min<int>(stars_, static_cast<int>(Stars.size()));
  for (int i = 0; i < shown; ++i) {
    co_await WaitForSecondsRealtime{StarDelay};
    if (GameObject* s = Stars[i].get()) s->setActive(true);
  }
  const int steps = 20;
  for (int k = 1; k <= steps; ++k) {
    co_await WaitForSecondsRealtime{CountUpTime / steps};
    if (Text* t = CashText.get()) t->text = "+ $ " + std::to_string(pay_ * k / steps);
  }
}

std::string LevelRewards::check(const LevelRewards& r) {
  if (r.FirstBase < 0) return "FirstBase cannot be negative";
  if (r.PerStar < 0) return "PerStar cannot be negative";
  if (r.ReplayCash < 0) return "ReplayCash cannot be negative";
  if (!(r.TimeMargin >= 0.0f && r.TimeMargin < 1.0f))
    return "TimeMargin must be 0 or more and below 1";
  for (std::size_t i = 0; i < r.ParTimes.size(); ++i)
    if (!(r.ParTimes[i] >= 0.0f))
      return "ParTimes[" + std::to_string(i) +
             "] cannot be negative (0: the level has a time limit)";
  if (r.Stars.size() > 3) return "Stars holds " + std::to_string(r.Stars.size()) + ", at most 3";
  if (r.StarDelay < 0.0f || r.CountUpTime < 0.0f)
    return "StarDelay and CountUpTime cannot be negative";
  return {};
}

KB_COMPONENT(LevelRewards) {
  t.field("FirstBase", &LevelRewards::FirstBase)
      .field("PerStar", &LevelRewards::PerStar)
      .field("ReplayCash", &LevelRewards::ReplayCash)
      .field("TimeMargin", &LevelRewards::TimeMargin)
      .field("ParTimes", &LevelRewards::ParTimes)
      .field("TimeText", &LevelRewards::TimeText)
      .field("HitsText", &LevelRewards::HitsText)
      .field("CashText", &LevelRewards::CashText)
      .field("BestText", &LevelRewards::BestText)
      .field("Stars", &LevelRewards::Stars)
      .field("StarDelay", &LevelRewards::StarDelay)
      .field("CountUpTime", &LevelRewards::CountUpTime)
      .op("Award", &LevelRewards::Award)
      .check(&LevelRewards::check);
}

}  // namespace kb
