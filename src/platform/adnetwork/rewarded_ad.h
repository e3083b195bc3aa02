// The test network's rewarded video: full screen with a countdown; at its end the viewer has
// earned the reward (raised before the closed event) and may close it. Closing early (after a
// short wait) ends it with no reward. A show can fail, with a message.
#pragma once
#include <string>

#include "platform/adnetwork/ad_event.h"
#include "platform/adnetwork/ad_unit.h"

namespace kb {

struct AdReward {
  std::string type = "coins";
  double amount = 10.0;
};

class RewardedAd : public AdUnit {
 public:
  RewardedAd(std::weak_ptr<AdNetwork> network, std::string unitId)
      : AdUnit(std::move(network), std::move(unitId), AdFormat::Rewarded) {}

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<const std::string&> OnAdFailedToShow;
  AdEvent<const AdReward&> OnUserEarnedReward;
  AdEvent<> OnAdClosed;

  // Main thread. Not loaded, another advertisement on screen, or a failure of the network:
  // the failed-to-show event follows instead of the video.
  void show();

  void presented() override;
  void viewerClosed() override;
  void rewardEarned() override;

 protected:
  void raiseLoaded() override { OnAdLoaded.raise(); }
  void raiseFailedToLoad(const std::string& message) override { OnAdFailedToLoad.raise(message); }
  void detachAll() override;

 private:
  void failToShow(std::string message);
};

}  // namespace kb
