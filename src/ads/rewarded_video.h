// A stand-alone rewarded test loader: loads one rewarded advertisement of its own, once per run
// whatever the number of its instances, and only writes log entries about it.
#pragma once
#include <memory>
#include <string>

#include "platform/adnetwork/ad_request.h"
#include "platform/core/component.h"

namespace kb {

class RewardedAd;

class RewardedVideo : public Component {
 public:
  enum class ActiveScene : int { MainMenu = 0, Selection = 1, Level = 2, Gameplay = 3 };

  static std::string NetworkRewardedVideoID;
  static std::string RewardedInterstitialFinal;
  static std::string adUnitId;
  static std::shared_ptr<RewardedAd> rewardedAd;
  static bool FirstTimeFlag;
  ActiveScene activeScene = ActiveScene::MainMenu;

  void onStart() override;
  void CreateAndLoadRewardedAd();
  void ShowRewardedAd();
  AdRequest CreateAdRequest();

  // A new run (a new engine) starts with nothing loaded.
  static void resetForNewRun();

 private:
  static const char* rewardText(ActiveScene scene);
};

}  // namespace kb
