// The ad test screen: buttons that drive the ad network wrapper directly, and counters of the
// rewarded successes and failures it was told about.
#pragma once
#include "platform/core/component.h"

namespace kb {

class Text;

class AdsCallingScript : public Component {
 public:
  int success = 0;
  int fails = 0;
  Ref<Text> successCount;
  Ref<Text> failCOunt;
  // Our own: the network's interstitial cap, as it is set up, and what it would do now.
  Ref<Text> capText;
  Ref<Text> capStateText;

  void onStart() override;
  void update() override;

  void InitializeAds();
  void ShowIntersitial();
  void ShowBanner();
  void HideBanner();
  void ShowRewardedAd();
  void RewardSuccessfull();
  void RewardFailed();

 private:
  int capStateShown_ = -2;  // what capStateText shows: seconds of gap left, or -1 held
};

}  // namespace kb
