// The test network's interstitial: a full-screen advertisement with a close control after a
// short wait. Showing it uses it up (is-loaded turns false); closing raises the closed event.
#pragma once
#include <string>

#include "platform/adnetwork/ad_event.h"
#include "platform/adnetwork/ad_unit.h"

namespace kb {

class InterstitialAd : public AdUnit {
 public:
  InterstitialAd(std::weak_ptr<AdNetwork> network, std::string unitId)
      : AdUnit(std::move(network), std::move(unitId), AdFormat::Interstitial) {}

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  // Main thread. Nothing happens unless it has loaded and nothing else is showing.
  void show();

  void presented() override;
  void viewerClosed() override;

 protected:
  void raiseLoaded() override { OnAdLoaded.raise(); }
  void raiseFailedToLoad(const std::string& message) override { OnAdFailedToLoad.raise(message); }
  void detachAll() override;
};

}  // namespace kb
