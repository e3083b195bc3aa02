/*
 * Connects scene controls to the ad network wrapper, looking up its instance at each use. The
 * video button polls readiness every frame and adjusts its offer, face and caption to it. A press
 * goes through showRewardedVideoFor, which leaves the reward callback with the wrapper and starts
 * the video; the callback later marks the button as rewarded and invokes the scene's signal.
 */
#include "ads/ad_links.h"

#include "ads/mob_ads_network.h"
#include "platform/adnetwork/rewarded_ad.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace kb {

void RateUsButton::RateUs() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->RateUs();
}

bool showRewardedVideoFor(Engine& engine, std::function<void()> onReward) {
  MobAdsNetwork* net = MobAdsNetwork::instance(engine).get();
  if (!net || !net->rewardedAd() || !net->rewardedAd()->isLoaded()) {
    engine.log().plain("Rewarded ad is not ready yet");
    return false;
  }
  // Both actions are replaced before the video starts, so those of an earlier offer aren't left in
  // place for this one.
  net->successAction = std::move(onReward);
  net->failAction = nullptr;
  net->ShowRewardedVideo();
  return true;
}

bool RewardedVideoButton::videoReady() const {
  MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get();
  return net && net->rewardedAd() && net->rewardedAd()->isLoaded();
}

void RewardedVideoButton::ShowVideo() {
  // Without a noVideo object the press falls through to showRewardedVideoFor, which makes the same
  // check and only logs.
  if (!videoReady() && noVideo) {
    log().plain("Rewarded ad is not ready yet");
    noVideo->setActive(true);  // says why nothing plays
    return;
  }
  // The reward can arrive after the scene's button is gone; the callback then finds an empty Ref
  // and does nothing.
  Ref<RewardedVideoButton> self(this);
  showRewardedVideoFor(engine(), [self] {
    if (RewardedVideoButton* b = self.get()) {
      b->rewarded_ = true;
      b->onRewarded.invoke();
    }
  });
}

void RewardedVideoButton::update() {
  const bool loaded = videoReady();
  if (GameObject* o = offer.get()) {
    // Nothing clears rewarded_, so one earned reward hides the offer for the rest of this
    // component's life.
    const bool ready = !rewarded_ && loaded;
    if (o->activeSelf() != ready) o->setActive(ready);
  }
  // Only a change rewrites the caption: a steady frame builds no text.
  if (shownReady_ == static_cast<int>(loaded)) return;
  // The initial -1 equals neither 0 nor 1, so the first frame always sets face and caption.
  shownReady_ = loaded;
  if (Image* i = face.get()) i->color = loaded ? readyColor : Color::rgb(0.3f, 0.32f, 0.35f);
  if (Text* t = caption.get()) {
    t->text = loaded ? readyText : "No video right now";
    t->color = loaded ? Color::rgb(1.0f, 1.0f, 1.0f) : Color::rgb(0.72f, 0.74f, 0.78f);
  }
  if (loaded)
    if (GameObject* n = noVideo.get()) n->setActive(false);
}

KB_COMPONENT(RateUsButton) {
  t.op("RateUs", &RateUsButton::RateUs);
}

KB_COMPONENT(RewardedVideoButton) {
  t.field("onRewarded", &RewardedVideoButton::onRewarded)
      .field("offer", &RewardedVideoButton::offer)
      .field("face", &RewardedVideoButton::face)
      .field("caption", &RewardedVideoButton::caption)
      .field("readyText", &RewardedVideoButton::readyText)
      .field("readyColor", &RewardedVideoButton::readyColor)
      .field("noVideo", &RewardedVideoButton::noVideo)
      .op("ShowVideo", &RewardedVideoButton::ShowVideo);
}

}  // namespace kb
