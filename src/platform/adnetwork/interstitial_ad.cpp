/*
 * Hands a loaded advertisement to the network, then turns the presented and viewerClosed calls
 * into queued events.
 */
#include "platform/adnetwork/interstitial_ad.h"

#include "platform/adnetwork/ad_network.h"

namespace kb {

void InterstitialAd::show() {
  auto net = network();
  if (!net || destroyed() || !isLoaded()) return;
  if (!net->present(std::static_pointer_cast<AdUnit>(shared_from_this()))) return;
  // Cleared only after present has accepted the ad, so a refused show leaves it loaded for another
  // try.
  setLoaded(false);
}

void InterstitialAd::presented() {
  raiseLater(0.0, [](AdUnit& u) { static_cast<InterstitialAd&>(u).OnAdOpening.raise(); });
}

void InterstitialAd::viewerClosed() {
  raiseLater(0.0, [](AdUnit& u) { static_cast<InterstitialAd&>(u).OnAdClosed.raise(); });
}

void InterstitialAd::detachAll() {
  OnAdLoaded.detachAll();
  OnAdFailedToLoad.detachAll();
  OnAdOpening.detachAll();
  OnAdClosed.detachAll();
  OnAdLeavingApplication.detachAll();
}

}  // namespace kb
