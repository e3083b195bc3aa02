// The wrapper's two full-screen advertisements: interstitials loaded in turn from
// InterstitialIds, and the rewarded advertisement offered after a failed level.
#include "ads/ads_manager.h"
#include "ads/main_thread_handler.h"
#include "ads/mob_ads_network.h"
#include "platform/adnetwork/ad_network.h"
#include "platform/adnetwork/interstitial_ad.h"
#include "platform/adnetwork/rewarded_ad.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "progress/level_progress.h"
#include "progress/played_level.h"
#include "progress/progress_keys.h"

namespace kb {

namespace {
// Works in two stages: the outer call fixes the engine, the wrapper and the advertisement, and the
// function it returns turns one member pointer into one event handler. Whatever the event carries
// follows the sender, so the same helper serves HandleInterstitialLoaded(sender) and
// HandleInterstitialFailedToLoad(sender, message).
template <class Ad>
auto handlerFor(Engine* e, const Ref<MobAdsNetwork>& self, const std::shared_ptr<Ad>& ad) {
  std::weak_ptr<Ad> weak = ad;
  // Handlers hold their sender weakly: the object's events must not keep the object alive.
  return [e, self, weak](auto member) {
    return mainThreadHandler(e, self, [weak, member](MobAdsNetwork& w, auto&&... args) {
      // The advertisement may be gone by the time the main thread gets here; lock() then gives
      // null and the member is not called.
      if (auto sender = weak.lock()) (w.*member)(sender, args...);
    });
  };
}
}  // namespace

// ---- interstitials ------------------------------------------------------------------------------

void MobAdsNetwork::LoadInterstitial(int id) {
  // This check must come first: with an empty list LoadInterstitial() passes 0, which the range
  // check below would send back to it, and the two overloads would call each other without end.
  if (InterstitialIds.empty()) return;
  // A position outside the list means "the next in turn": with three ids, -1 and 3 both end up
  // there. A valid position leaves interstitialCounter alone, so the turn later goes on from where
  // it was.
  if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
    LoadInterstitial();
    return;
  }
  // The old object's handlers are detached while interstitial() and interstitialHandlers_ still
  // refer to it; both are overwritten below.
  if (interstitial()) {
    removeInterstitialEvents();
    interstitial()->destroy();
  }
  // The accessor returns a reference, so this replaces the pointer the network holds. From here
  // on, events of the old object still waiting for the main thread fail the sender check in the
  // handlers.
  interstitial() = network().createInterstitial(InterstitialIds[static_cast<std::size_t>(id)]);
  auto on = handlerFor(&engine(), self_, interstitial());
  // The slots follow the order of attaching, and removeInterstitialEvents detaches by the same
  // positions; a new event needs the same place in both and a larger array.
  interstitialHandlers_ = {
      interstitial()->OnAdLoaded.attach(on(&MobAdsNetwork::HandleInterstitialLoaded)),
      interstitial()->OnAdFailedToLoad.attach(on(&MobAdsNetwork::HandleInterstitialFailedToLoad)),
      interstitial()->OnAdOpening.attach(on(&MobAdsNetwork::HandleInterstitialOpened)),
      interstitial()->OnAdClosed.attach(on(&MobAdsNetwork::HandleInterstitialClosed)),
      interstitial()->OnAdLeavingApplication.attach(
          on(&MobAdsNetwork::HandleInterstitialLeftApplication))};
  // Loading comes after attaching, so that no result can arrive before there is a handler for it.
  interstitial()->load(CreateAdRequest());
}

// Steps to the next id and wraps round: the counter starts at -1, so the first call loads position
// 0, and with three ids a counter of 2 becomes 3 and then 0.
void MobAdsNetwork::LoadInterstitial() {
  ++interstitialCounter;
  if (interstitialCounter >= static_cast<int>(InterstitialIds.size()) || interstitialCounter < 0)
    interstitialCounter = 0;
  LoadInterstitial(interstitialCounter);
}

// The network's cap holds interstitials back until the player has completed a level: it is
// told so, from the saved progress, as it starts and at every show.
void MobAdsNetwork::tellCapTheProgress() {
  Settings& store = settingsOf(engine());
  const int series = store.getInt(keys::SceneNumber);
  bool done = false;
  // One completed level is enough, so the loop ends at the first flag equal to 1. Only levels of
  // the series stored under SceneNumber are looked at.
  for (int i = 0; i < kLevelsPerSeries && !done; ++i)
    done = store.getInt(levelDoneKey(series, i)) == 1;
  network().setFirstLevelDone(done);
}

void MobAdsNetwork::ShowInterstitial() {
  // Returns without a word when nothing is loaded; callers get no sign of whether an interstitial
  // was shown.
  if (!initialized || !interstitial() || !interstitial()->isLoaded()) return;
  tellCapTheProgress();
  interstitial()->show();
}

void MobAdsNetwork::NotePause(bool paused) {
  network().setPaused(paused);
}

void MobAdsNetwork::removeInterstitialEvents() {
  if (!interstitial()) return;
  interstitial()->OnAdLoaded.detach(interstitialHandlers_[0]);
  interstitial()->OnAdFailedToLoad.detach(interstitialHandlers_[1]);
  interstitial()->OnAdOpening.detach(interstitialHandlers_[2]);
  interstitial()->OnAdClosed.detach(interstitialHandlers_[3]);
  interstitial()->OnAdLeavingApplication.detach(interstitialHandlers_[4]);
}

// An event of an interstitial that has since been replaced is dropped: acting on it would load
// (or advance past) a second one.
void MobAdsNetwork::HandleInterstitialLoaded(const std::shared_ptr<InterstitialAd>& sender) {
  if (sender == interstitial()) log().plain("HandleInterstitialLoaded event received");
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const std::shared_ptr<InterstitialAd>& sender,
                                                   const std::string& message) {
  if (sender != interstitial()) return;
  log().plain("HandleInterstitialFailedToLoad event received with message: " + message);
  // Moves on to the next id rather than trying the same one again: with two ids, a failure at
  // position 0 loads position 1, and a failure there loads position 0.
  removeInterstitialEvents();
  LoadInterstitial();
}

void MobAdsNetwork::HandleInterstitialOpened(const std::shared_ptr<InterstitialAd>& sender) {
  if (sender == interstitial()) log().plain("HandleInterstitialOpened event received");
}

void MobAdsNetwork::HandleInterstitialClosed(const std::shared_ptr<InterstitialAd>& sender) {
  if (sender != interstitial()) return;
  log().plain("HandleInterstitialClosed event received");
  removeInterstitialEvents();
  // The next in turn is requested as soon as this one closes, so that a later ShowInterstitial can
  // find it loaded.
  LoadInterstitial();
}

void MobAdsNetwork::HandleInterstitialLeftApplication(
    const std::shared_ptr<InterstitialAd>& sender) {
  if (sender == interstitial()) log().plain("HandleInterstitialLeftApplication event received");
}

// ---- rewarded ----------------------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
  // Does not detach the old handlers itself. The event handlers below call RemoveRewardedEvents
  // first, since the ids it needs are overwritten here.
  if (rewardedAd()) rewardedAd()->destroy();
  rewardedAd() = network().createRewarded(RewardedVideoId);
  auto on = handlerFor(&engine(), self_, rewardedAd());
  // RemoveRewardedEvents relies on this order, slot 0 for OnAdLoaded up to slot 5 for OnAdClosed.
  rewardedHandlers_ = {
      rewardedAd()->OnAdLoaded.attach(on(&MobAdsNetwork::HandleRewardedAdLoaded)),
      rewardedAd()->OnAdFailedToLoad.attach(on(&MobAdsNetwork::HandleRewardedAdFailedToLoad)),
      rewardedAd()->OnAdOpening.attach(on(&MobAdsNetwork::HandleRewardedAdOpening)),
      rewardedAd()->OnAdFailedToShow.attach(on(&MobAdsNetwork::HandleRewardedAdFailedToShow)),
      rewardedAd()->OnUserEarnedReward.attach(on(&MobAdsNetwork::OnSuccess)),
      rewardedAd()->OnAdClosed.attach(on(&MobAdsNetwork::HandleRewardedAdClosed))};
  rewardedAd()->load(CreateAdRequest());
}

void MobAdsNetwork::RemoveRewardedEvents() {
  if (!rewardedAd()) return;
  rewardedAd()->OnAdLoaded.detach(rewardedHandlers_[0]);
  rewardedAd()->OnAdFailedToLoad.detach(rewardedHandlers_[1]);
  rewardedAd()->OnAdOpening.detach(rewardedHandlers_[2]);
  rewardedAd()->OnAdFailedToShow.detach(rewardedHandlers_[3]);
  rewardedAd()->OnUserEarnedReward.detach(rewardedHandlers_[4]);
  rewardedAd()->OnAdClosed.detach(rewardedHandlers_[5]);
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
  // Both actions are stored before the readiness check, so the early failure below runs the new
  // Fail, at once and inside this call. They stay stored until the next call replaces them.
  successAction = std::move(Success);
  failAction = std::move(Fail);
  if (!rewardedAd() || !rewardedAd()->isLoaded()) {
    if (failAction) failAction();
    log().plain("Rewarded ad is not ready yet");
    return;
  }
  if (!PlayedLevel::instance(engine())) return;
  // Only the popup is opened here; the video itself is started by ShowRewardedVideo.
  if (AdsManager* ads = AdsManager::instance(engine()).get())
    if (GameObject* popup = ads->UnlockLevelPopup.get()) popup->setActive(true);
}

void MobAdsNetwork::ShowRewardedVideo() {
  log().plain("Showing Reward before");
  // The outcome is not known when show() returns: it comes later on the main thread, through
  // OnSuccess or HandleRewardedAdFailedToShow, which run the stored actions.
  if (rewardedAd()) rewardedAd()->show();
  log().plain("Showing Reward After");
}

void MobAdsNetwork::HandleRewardedAdLoaded(const std::shared_ptr<RewardedAd>& sender) {
  if (sender == rewardedAd()) log().plain("RewardedAdLoaded event received");
}

void MobAdsNetwork::HandleRewardedAdFailedToLoad(const std::shared_ptr<RewardedAd>& sender,
                                                 const std::string& message) {
  if (sender != rewardedAd()) return;
  RemoveRewardedEvents();
  CreateAndLoadRewardedAd();
  log().plain("RewardedAdFailedToLoad event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdOpening(const std::shared_ptr<RewardedAd>& sender) {
  if (sender == rewardedAd()) log().plain("RewardedAdOpening event received");
}

void MobAdsNetwork::HandleRewardedAdFailedToShow(const std::shared_ptr<RewardedAd>& sender,
                                                 const std::string& message) {
  if (sender != rewardedAd()) return;
  RemoveRewardedEvents();
  // Runs while the failed video is still the current one; its replacement is requested only
  // afterwards.
  if (failAction) failAction();
  CreateAndLoadRewardedAd();
  log().plain("RewardedAdFailedToShow event received with message: " + message);
}

// The reward's type and amount are not used: watching the video is what counts.
void MobAdsNetwork::OnSuccess(const std::shared_ptr<RewardedAd>& sender, const AdReward&) {
  if (sender != rewardedAd()) return;
  // The video is not replaced here but in HandleRewardedAdClosed. Replacing it now would make its
  // own closing event fail the sender check.
  if (successAction) successAction();
}

void MobAdsNetwork::HandleRewardedAdClosed(const std::shared_ptr<RewardedAd>& sender) {
  if (sender != rewardedAd()) return;
  RemoveRewardedEvents();
  CreateAndLoadRewardedAd();
  log().plain("RewardedAdClosed event received");
}

}  // namespace kb
