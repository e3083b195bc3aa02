// A stand-alone rewarded test loader: loads one rewarded advertisement of its own, once per run
// whatever the number of its instances, and only writes log entries about it.
#pragma once
#include <memory>
#include <string>

#include "platform/adnetwork/ad_request.h"
#include "platform/core/component.h"

namespace kb {

class AdNetwork;
class RewardedAd;

class RewardedVideo : public Component {
 public:
  enum class ActiveScene : int { MainMenu = 0, Selection = 1, Level = 2, Gameplay = 3 };

  static constexpr const char* NetworkRewardedVideoID = "kerbside-test/rewarded";
  std::string RewardedInterstitialFinal;
  std::string adUnitId;
  ActiveScene activeScene = ActiveScene::MainMenu;

  void onStart() override;
  void CreateAndLoadRewardedAd();
  void ShowRewardedAd();
  AdRequest CreateAdRequest();

  // The video is held by the engine's ad network, so it lives across scenes and a new engine
  // starts with none; a new first wrapper drops it through this.
  static void resetForNewRun(AdNetwork& network);

 private:
  std::shared_ptr<RewardedAd>& rewardedAd();
  static const char* rewardText(ActiveScene scene);
};

}  // namespace kb
