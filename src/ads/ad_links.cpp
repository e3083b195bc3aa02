#include "ads/ad_links.h"

#include "ads/mob_ads_network.h"
#include "platform/adnetwork/rewarded_ad.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"

namespace kb {

void RateUsButton::RateUs() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance.get()) net->RateUs();
}

bool showRewardedVideoFor(Engine& engine, std::function<void()> onReward) {
  MobAdsNetwork* net = MobAdsNetwork::instance.get();
  if (!net || !MobAdsNetwork::rewardedAd || !MobAdsNetwork::rewardedAd->isLoaded()) {
    engine.log().plain("Rewarded ad is not ready yet");
    return false;
  }
  net->successAction = std::move(onReward);
  net->failAction = nullptr;
  net->ShowRewardedVideo();
  return true;
}

void StoreVideoReward::WatchVideo() {
  Ref<StoreVideoReward> self(this);
  showRewardedVideoFor(engine(), [self] {
    if (StoreVideoReward* s = self.get()) s->adReward();
  });
}

void StoreVideoReward::adReward() {
  Settings& store = settingsOf(engine());
  store.setInt("Cash", store.getInt("Cash") + 1000);
  if (GameObject* b = videoButton.get()) b->setActive(false);
}

KB_COMPONENT(RateUsButton) {
  t.op("RateUs", &RateUsButton::RateUs);
}

KB_COMPONENT(StoreVideoReward) {
  t.field("videoButton", &StoreVideoReward::videoButton)
      .op("WatchVideo", &StoreVideoReward::WatchVideo)
      .op("adReward", &StoreVideoReward::adReward);
}

}  // namespace kb
