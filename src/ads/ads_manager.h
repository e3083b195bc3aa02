// The ad placement controller, reduced for now to recording the requests of the game's flow
// (placements and rewarded offers); callers skip requests while no instance exists.
#pragma once
#include <vector>

#include "ads/ad_location.h"
#include "platform/core/component.h"

namespace kb {

class AdsManager : public Component {
 public:
  static Ref<AdsManager> instance;

  std::vector<adLocation> requested;  // every placement asked for, in order
  int rewardedOffers = 0;

  void onCreate() override;

  void showAd(adLocation location);
  void showAd(int location) { showAd(static_cast<adLocation>(location)); }
  void ShowRewardedAd();
  int countRequests(adLocation location) const;
};

// Asks the ad placement controller for a placement; nothing happens when there is none.
void requestAd(adLocation location);

}  // namespace kb
