/*
 * Shows a loaded video through the network and queues an event for each outcome. A refusal goes
 * through failToShow and leaves the loaded flag set, except that a network that is gone or a
 * destroyed ad ends the call with no event.
 */
#include "platform/adnetwork/rewarded_ad.h"

#include "platform/adnetwork/ad_network.h"

namespace kb {

void RewardedAd::show() {
  auto net = network();
  if (!net || destroyed()) return;
  if (!isLoaded()) return failToShow("The ad has not loaded");
  if (net->nextShowFails()) return failToShow("Internal error: the video could not be played");
  if (!net->present(std::static_pointer_cast<AdUnit>(shared_from_this())))
    return failToShow("Another ad is being shown");
  setLoaded(false);
}

void RewardedAd::failToShow(std::string message) {
  // The closure owns the message because the event may be raised after this call has returned and
  // its parameter is gone.
  raiseLater(0.0, [message = std::move(message)](AdUnit& u) {
    static_cast<RewardedAd&>(u).OnAdFailedToShow.raise(message);
  });
}

void RewardedAd::presented() {
  raiseLater(0.0, [](AdUnit& u) { static_cast<RewardedAd&>(u).OnAdOpening.raise(); });
}

void RewardedAd::rewardEarned() {
  raiseLater(0.0,
             [](AdUnit& u) { static_cast<RewardedAd&>(u).OnUserEarnedReward.raise(AdReward{}); });
}

void RewardedAd::viewerClosed() {
  raiseLater(0.0, [](AdUnit& u) { static_cast<RewardedAd&>(u).OnAdClosed.raise(); });
}

void RewardedAd::detachAll() {
  OnAdLoaded.detachAll();
  OnAdFailedToLoad.detachAll();
  OnAdOpening.detachAll();
  OnAdFailedToShow.detachAll();
  OnUserEarnedReward.detachAll();
  OnAdClosed.detachAll();
}

}  // namespace kb
