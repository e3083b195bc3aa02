/*
 * Loads one rewarded video independently of MobAdsNetwork and logs what happens to it. The first
 * component to start claims the run through a flag held by the ad network, then loads the video a
 * second later. Pointer and flag both live in the network, so they are shared by all instances and
 * outlast each of them. Events are handed to the main thread before they are logged.
 */
#include "ads/rewarded_video.h"

#include <string_view>

#include "ads/main_thread_handler.h"
#include "ads/mob_ads_network.h"
#include "platform/adnetwork/ad_network.h"
#include "platform/adnetwork/rewarded_ad.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

// Compared as string_view so that the text is checked at compile time, not the addresses of two
// literals.
static_assert(std::string_view(RewardedVideo::NetworkRewardedVideoID) ==
              MobAdsNetwork::kTestRewardedId);

void RewardedVideo::resetForNewRun(AdNetwork& network) {
  AdNetwork::HeldAds& held = network.held();
  // Destroyed before the pointer is let go. The flag is cleared as well, or no loader would start
  // in the new run.
  if (held.standaloneRewarded) held.standaloneRewarded->destroy();
  held.standaloneRewarded.reset();
  held.standaloneStarted = false;
}

std::shared_ptr<RewardedAd>& RewardedVideo::rewardedAd() {
  return engine().service<AdNetwork>().held().standaloneRewarded;
}

// One load per run, whatever the number of these loaders.
void RewardedVideo::onStart() {
  bool& started = engine().service<AdNetwork>().held().standaloneStarted;
  if (started) return;
  // Set before the delay, so a second loader starting within that second already finds the run
  // claimed.
  started = true;
  RewardedInterstitialFinal = NetworkRewardedVideoID;
  invoke("CreateAndLoadRewardedAd", 1.0f);
}

const char* RewardedVideo::rewardText(ActiveScene scene) {
  switch (scene) {
    case ActiveScene::MainMenu:
      return "onSuccess: MM";
    case ActiveScene::Selection:
      return "onSuccess: SS";
    case ActiveScene::Level:
      return "onSuccess: LS";
    case ActiveScene::Gameplay:
      return "onSuccess: GP";
  }
  // Reached only by a number outside the enumeration; the reward handler then logs nothing.
  return nullptr;
}

// Its events reach the log on the main thread, through this component (dropped once it is gone).
void RewardedVideo::CreateAndLoadRewardedAd() {
  adUnitId = RewardedInterstitialFinal;
  if (rewardedAd()) rewardedAd()->destroy();
  rewardedAd() = engine().service<AdNetwork>().createRewarded(adUnitId);
  Engine* e = &engine();
  Ref<RewardedVideo> self(this);
  // Makes a handler for events with or without a message. The choice is made at compile time: with
  // no argument the line is logged as it is, otherwise the message is appended to it.
  auto say = [e, self](std::string line) {
    return mainThreadHandler(e, self, [line](RewardedVideo& r, auto&&... message) {
      if constexpr (sizeof...(message) == 0)
        r.log().plain(line);
      else
        r.log().plain(line + (std::string(message) + ...));
    });
  };
  rewardedAd()->OnAdLoaded.attach(say("RewardedAdLoaded event received"));
  rewardedAd()->OnAdFailedToLoad.attach(
      say("RewardedAdFailedToLoad event received with message: "));
  rewardedAd()->OnAdOpening.attach(say("RewardedAdOpening event received"));
  rewardedAd()->OnAdFailedToShow.attach(
      say("RewardedAdFailedToShow event received with message: "));
  // Needs a handler of its own, because an AdReward is not text that could be appended.
  // activeScene is read when the handler runs, not when it is attached.
  rewardedAd()->OnUserEarnedReward.attach(
      mainThreadHandler(e, self, [](RewardedVideo& r, const AdReward&) {
        if (const char* text = rewardText(r.activeScene)) r.log().plain(text);
      }));
  rewardedAd()->OnAdClosed.attach(say("RewardedAdClosed event received"));
  rewardedAd()->load(CreateAdRequest());
}

void RewardedVideo::ShowRewardedAd() {
  if (rewardedAd() && rewardedAd()->isLoaded())
    rewardedAd()->show();
  else
    log().plain("Rewarded ad is not ready yet");
}

AdRequest RewardedVideo::CreateAdRequest() {
  return AdRequest::Builder().addKeyword("game").build();
}

// The numbers repeat those of the enumeration in the header; a new scene needs an entry here and a
// case in rewardText.
[[maybe_unused]] static const bool kbEnumActiveScene = registerEnum<RewardedVideo::ActiveScene>(
    "RewardedVideo.ActiveScene",
    {{"MainMenu", 0}, {"Selection", 1}, {"Level", 2}, {"Gameplay", 3}});

KB_COMPONENT(RewardedVideo) {
  using R = RewardedVideo;
  t.field("activeScene", &R::activeScene)
      .op("CreateAndLoadRewardedAd", &R::CreateAndLoadRewardedAd)
      .op("ShowRewardedAd", &R::ShowRewardedAd);
}

}  // namespace kb
