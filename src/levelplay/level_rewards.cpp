/*
 * Times the play, then turns a completed level into stars, cash and the completion dialogs' texts.
 * Award gathers hits and times from the level controller, has starsFor and payoutFor score them,
 * saves the result and starts ShowResults, which reveals it step by step. Award needs the
 * controller's LevelNumber to still name the level just played, because the time limit, the par
 * time and the saved stars are all looked up by it.
 */
#include "levelplay/level_rewards.h"

#include <algorithm>

#include "levelplay/game_manager.h"
#include "levelplay/stored_cash.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

Ref<LevelRewards>& LevelRewards::instance(Engine& engine) {
  return engine.instance<LevelRewards>();
}

void LevelRewards::onCreate() {
  // A later component does not displace the one already registered.
  if (Ref<LevelRewards>& first = instance(engine()); !first) first = Ref<LevelRewards>(this);
  for (const Ref<GameObject>& star : Stars)
    if (GameObject* s = star.get()) s->setActive(false);
}

// Play time runs from the objective's OK until the goal is reached; pauses hold the game time.
void LevelRewards::update() {
  if (gameManager* gm = gameManager::instance(engine()).get())
    if (gm->phase() == LevelPhase::Playing) playTime_ += time().deltaTime;
}

void LevelRewards::Award() {
  gameManager* gm = gameManager::instance(engine()).get();
  if (!gm || awarded_) return;
  // Set before any work, so a second call, for instance through the bound operation, neither pays
  // nor restarts the display.
  awarded_ = true;
  const int level = gm->LevelNumber;
  LevelResult r;
  r.hits = gm->HitCount;
  // For an index outside the level table the limit fields keep LevelResult's defaults.
  if (level >= 0 && level < static_cast<int>(gm->AllLevelsData.size())) {
    const gameManager::LevelsData& data = gm->AllLevelsData[level];
    r.timed = data.IfLevelConsistTime;
    r.timeLimit = data.LevelsTime;
    // A countdown below zero counts as no time left.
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
  // Read before the new stars are stored: the payout, the log line and the "New best!" text all
  // compare this run with the earlier best.
  const int best = readStars(s, log(), series, level);
  pay_ = payoutFor(rates(), stars_, best);
  // Summed in 64 bits and capped below at the largest int: 2147483600 in hand plus 100 would
  // overflow an int, and is stored as 2147483647.
  const long long cash = static_cast<long long>(readCash(s, log(), "rewards")) + pay_;
  {
    const SettingsBatch oneChange(s);
    // A weaker replay leaves the stored best alone, while the cash is written either way.
    if (stars_ > best) s.setInt(levelStarsKey(series, level), stars_);
    s.setInt(keys::Cash, static_cast<int>(std::min<long long>(cash, 2147483647LL)));
  }
  log().plain("rewards: level " + std::to_string(level + 1) + " parked in " +
              clockText(r.playTime) + " with " + std::to_string(r.hits) +
              " hits: " + std::to_string(stars_) + " stars (best " +
              std::to_string(std::max(best, stars_)) + "), " + std::to_string(pay_) + " cash");

  setAll(TimeTexts, "TIME " + clockText(r.playTime));
  setAll(HitsTexts, "HITS " + std::to_string(r.hits));
  setAll(CashTexts, "+ $ 0");
  setAll(BestTexts, best <= 0       ? "First time: full pay!"
                    : stars_ > best ? "New best!"
                                    : "Replay: " + std::to_string(ReplayCash) + " for another go");
  startRoutine(ShowResults());
}

void LevelRewards::setAll(const std::vector<Ref<Text>>& texts, const std::string& text) {
  for (const Ref<Text>& ref : texts)
    if (Text* t = ref.get()) t->text = text;
}

Routine LevelRewards::ShowResults() {
  // Real time: the level runs on in slow motion behind the dialog. Star k of every dialog at
  // once: only the dialog on screen is seen.
  for (int k = 0; k < stars_; ++k) {
    co_await WaitForSecondsRealtime{StarDelay};
    // Stars lie in groups of three, one group per dialog: with six entries, k = 1 shows indices 1
    // and 4.
    for (std::size_t i = static_cast<std::size_t>(k); i < Stars.size(); i += 3)
      if (GameObject* s = Stars[i].get()) s->setActive(true);
  }
  // The count-up takes twenty equal steps. Multiplying before the integer division makes the last
  // step land exactly on the pay: for 250 the first step shows 12 and the twentieth 250.
  const int steps = 20;
  for (int k = 1; k <= steps; ++k) {
    co_await WaitForSecondsRealtime{CountUpTime / steps};
    setAll(CashTexts, "+ $ " + std::to_string(pay_ * k / steps));
  }
}

std::string LevelRewards::check(const LevelRewards& r) {
  if (r.FirstBase < 0) return "FirstBase cannot be negative";
  if (r.PerStar < 0) return "PerStar cannot be negative";
  if (r.ReplayCash < 0) return "ReplayCash cannot be negative";
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (!(r.TimeMargin >= 0.0f && r.TimeMargin < 1.0f))
    return "TimeMargin must be 0 or more and below 1";
  for (std::size_t i = 0; i < r.ParTimes.size(); ++i)
    if (!(r.ParTimes[i] >= 0.0f))
      return "ParTimes[" + std::to_string(i) +
             "] cannot be negative (0: the level has a time limit)";
  // ShowResults strides through Stars by three, so a missing entry would shift the stars of the
  // dialogs after it.
  if (r.Stars.size() % 3 != 0)
    return "Stars holds " + std::to_string(r.Stars.size()) + ", not three per dialog";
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
      .field("TimeTexts", &LevelRewards::TimeTexts)
      .field("HitsTexts", &LevelRewards::HitsTexts)
      .field("CashTexts", &LevelRewards::CashTexts)
      .field("BestTexts", &LevelRewards::BestTexts)
      .field("Stars", &LevelRewards::Stars)
      .field("StarDelay", &LevelRewards::StarDelay)
      .field("CountUpTime", &LevelRewards::CountUpTime)
      .op("Award", &LevelRewards::Award)
      .check(&LevelRewards::check);
}

}  // namespace kb
