/*
 * Drives the ad network wrapper from test buttons and reports what comes back. Rewarded results
 * arrive through two callbacks that raise the counters and their texts. The cap texts bypass the
 * wrapper and read the network service itself: the setup is described once at start, the current
 * state is checked every frame.
 */
#include "ads/ads_calling_script.h"

#include <cmath>
#include <cstdio>

#include "ads/mob_ads_network.h"
#include "platform/adnetwork/ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text.h"

namespace kb {

void AdsCallingScript::onStart() {
  Text* t = capText.get();
  AdNetwork* net = engine().findService<AdNetwork>();
  if (!t || !net) return;
  const AdNetworkConfig& c = net->config();
  char line[160];
  if (c.interstitialGap > 0.0)
    std::snprintf(line, sizeof line, "Interstitials: at most one every %.0f s", c.interstitialGap);
  else
    std::snprintf(line, sizeof line, "Interstitials: no gap between them");
  // The sentence is built in parts. With a gap of 30, the hold on and a short pause of 10 it reads
  // "Interstitials: at most one every 30 s, none before a first level, none on pauses under 10 s".
  t->text = line;
  if (c.holdUntilFirstLevel) t->text += ", none before a first level";
  if (c.shortPause > 0.0) {
    std::snprintf(line, sizeof line, ", none on pauses under %.0f s", c.shortPause);
    t->text += line;
  }
}

// The state line changes only when the whole seconds left change: no text is rebuilt per frame.
void AdsCallingScript::update() {
  Text* t = capStateText.get();
  AdNetwork* net = engine().findService<AdNetwork>();
  if (!t || !net) return;
  // The reason is matched by its exact wording, so this string must stay equal to the network's.
  // If they differed, a held network would be shown by its remaining gap instead.
  const bool held =
      net->config().holdUntilFirstLevel && net->interstitialCapReason() == "no level completed yet";
  // Rounding up keeps the countdown honest: 4.2 s left shows 5 and 0.1 s shows 1, so "may fill"
  // appears only once no gap is left. The initial -2 matches none of these states, so the first
  // pass always writes the line.
  const int state = held ? -1 : static_cast<int>(std::ceil(net->interstitialGapLeft()));
  if (state == capStateShown_) return;
  capStateShown_ = state;
  t->text = state < 0   ? "Now: held until a level is completed"
            : state > 0 ? "Now: the next one may fill in " + std::to_string(state) + " s"
                        : "Now: the next one may fill";
}

void AdsCallingScript::InitializeAds() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->InitializeAds();
  // Only the texts read 0 again: the counters keep counting from where they were.
  if (Text* t = successCount.get()) t->text = "0";
  if (Text* t = failCOunt.get()) t->text = "0";
}

void AdsCallingScript::ShowIntersitial() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->ShowInterstitial();
}

void AdsCallingScript::ShowBanner() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->showBanner();
}

void AdsCallingScript::HideBanner() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->HideBanner();
}

void AdsCallingScript::ShowRewardedAd() {
  MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get();
  if (!net) return;
  // The callbacks may run after this screen has gone, so they reach it through a Ref and then do
  // nothing.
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
  // The count rises even when no text is bound; the text is only a view of it.
  ++success;
  if (Text* t = successCount.get()) t->text = std::to_string(success);
}

void AdsCallingScript::RewardFailed() {
  ++fails;
  if (Text* t = failCOunt.get()) t->text = std::to_string(fails);
}

KB_COMPONENT(AdsCallingScript) {
  using A = AdsCallingScript;
  // These strings are the names the fields and operations are registered under, odd spellings
  // included, so a renamed member should keep its string.
  t.field("success", &A::success)
      .field("fails", &A::fails)
      .field("successCount", &A::successCount)
      .field("failCOunt", &A::failCOunt)
      .field("capText", &A::capText)
      .field("capStateText", &A::capStateText)
      .op("InitializeAds", &A::InitializeAds)
      .op("ShowIntersitial", &A::ShowIntersitial)
      .op("ShowBanner", &A::ShowBanner)
      .op("HideBanner", &A::HideBanner)
      .op("ShowRewardedAd", &A::ShowRewardedAd)
      .op("RewardSuccessfull", &A::RewardSuccessfull)
      .op("RewardFailed", &A::RewardFailed);
}

}  // namespace kb
