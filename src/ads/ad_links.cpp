/*
 * Forwards scene buttons to the persistent ad wrapper, and does nothing beyond a log line when it
 * is absent. The video button also polls the loaded ad each frame to show or hide its offer.
 */
#include "ads/ad_links.h"

#include "ads/mob_ads_network.h"
#include "platform/adnetwork/rewarded_ad.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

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
  // Both actions are in place before the video starts, and clearing failAction keeps one from an
  // earlier request from running for this video.
  net->successAction = std::move(onReward);
  net->failAction = nullptr;
  net->ShowRewardedVideo();
  return true;
}

void RewardedVideoButton::ShowVideo() {
  // The reward may arrive after the button's scene is gone, so the callback checks a reference and
  // does not hold a bare this.
  Ref<RewardedVideoButton> self(this);
  showRewardedVideoFor(engine(), [self] {
    if (RewardedVideoButton* b = self.get()) {
      b->rewarded_ = true;
      b->onRewarded.invoke();
    }
  });
}

void RewardedVideoButton::update() {
  GameObject* o = offer.get();
  if (!o) return;
  // Once rewarded_ is set the offer stays hidden, even when another video loads.
  const bool ready = !rewarded_ && MobAdsNetwork::instance && MobAdsNetwork::rewardedAd &&
                     MobAdsNetwork::rewardedAd->isLoaded();
  if (o->activeSelf() != ready) o->setActive(ready);
}

KB_COMPONENT(RateUsButton) {
  t.op("RateUs", &RateUsButton::RateUs);
}

KB_COMPONENT(RewardedVideoButton) {
  t.field("onRewarded", &RewardedVideoButton::onRewarded)
      .field("offer", &RewardedVideoButton::offer)
      .op("ShowVideo", &RewardedVideoButton::ShowVideo);
}

}  // namespace kb
