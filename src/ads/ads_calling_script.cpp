/*
 * Passes each button press on to the ad wrapper if there is one, and counts what the rewarded
 * callbacks report. The counts live in the integers; the texts are only a display of them and may
 * be missing.
 */
#include "ads/ads_calling_script.h"

#include "ads/mob_ads_network.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text.h"

namespace kb {

void AdsCallingScript::InitializeAds() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance.get()) net->InitializeAds();
  // Only the texts read 0 again: the counters keep counting from where they were.
  if (Text* t = successCount.get()) t->text = "0";
  // After three successes the text reads 0 here, and the next reward makes it read 4.
  if (Text* t = failCOunt.get()) t->text = "0";
}

void AdsCallingScript::ShowIntersitial() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance.get()) net->ShowInterstitial();
}

void AdsCallingScript::ShowBanner() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance.get()) net->showBanner();
}

void AdsCallingScript::HideBanner() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance.get()) net->HideBanner();
}

void AdsCallingScript::ShowRewardedAd() {
  MobAdsNetwork* net = MobAdsNetwork::instance.get();
  // Without a wrapper neither callback will run, so such a press counts as neither a success nor a
  // failure.
  if (!net) return;
  // The callbacks are kept past this call and may run after the screen is gone, in which case they
  // do nothing.
  Ref<AdsCallingScript> self(this);
  net->ShowRewardedAd(
      [self] {
        if (auto* s = self.get()) s->RewardSuccessfull();
      },
      [self] {
        if (auto* s = self.get()) s->RewardFailed();
      });
}

void AdsCallingScript::RewardSuccessfull() {
  // Counted before the text is looked up, so that the total stays right when no text is assigned.
  ++success;
  if (Text* t = successCount.get()) t->text = std::to_string(success);
}

void AdsCallingScript::RewardFailed() {
  ++fails;
  if (Text* t = failCOunt.get()) t->text = std::to_string(fails);
}

KB_COMPONENT(AdsCallingScript) {
  using A = AdsCallingScript;
  t.field("success", &A::success)
      .field("fails", &A::fails)
      .field("successCount", &A::successCount)
      .field("failCOunt", &A::failCOunt)
      .op("InitializeAds", &A::InitializeAds)
      .op("ShowIntersitial", &A::ShowIntersitial)
      .op("ShowBanner", &A::ShowBanner)
      .op("HideBanner", &A::HideBanner)
      .op("ShowRewardedAd", &A::ShowRewardedAd)
      .op("RewardSuccessfull", &A::RewardSuccessfull)
      .op("RewardFailed", &A::RewardFailed);
}

}  // namespace kb
