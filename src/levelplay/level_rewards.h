// The rewards table of the gameplay scene and the results on the completion dialog: when a level
// is completed it works out the stars and the cash they pay, keeps the best stars per level,
// pays the cash, and shows time, hits, each star in turn and the cash counting up.
#pragma once
#include <string>
#include <vector>

#include "levelplay/earnings.h"
#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace kb {

class LevelRewards : public Component {
 public:
  static Ref<LevelRewards>& instance(Engine& engine);

  // ---- the rewards table ----
  int FirstBase = 200;
  int PerStar = 100;
  int ReplayCash = 50;
  float TimeMargin = 0.25f;
  // Per level: the par time (seconds) that earns a level without a time limit its time star; 0
  // for a level with a limit.
  std::vector<float> ParTimes;

  // ---- the completion dialogs (the level's, and the one after the series' last level) ----
  // One element per dialog; Stars holds three filled stars per dialog, shown one after another.
  std::vector<Ref<Text>> TimeTexts;
  std::vector<Ref<Text>> HitsTexts;
  std::vector<Ref<Text>> CashTexts;
  std::vector<Ref<Text>> BestTexts;  // first time, a new best, or a replay's pay
  std::vector<Ref<GameObject>> Stars;
  float StarDelay = 0.4f;    // real seconds between stars
  float CountUpTime = 1.0f;  // real seconds the cash takes to count up

  void onCreate() override;
  void update() override;

  // Called by the level controller as its completion dialog opens, before progress advances.
  void Award();

  RewardRates rates() const { return {FirstBase, PerStar, ReplayCash, TimeMargin}; }
  int lastStars() const { return stars_; }
  int lastPay() const { return pay_; }
  float playTime() const { return playTime_; }
  static std::string check(const LevelRewards& r);

 private:
  Routine ShowResults();
  static void setAll(const std::vector<Ref<Text>>& texts, const std::string& text);

  float playTime_ = 0.0f;
  int stars_ = 0;
  int pay_ = 0;
  bool awarded_ = false;
};

}  // namespace kb
