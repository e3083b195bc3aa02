// The test network's banner: a strip at the top or bottom of the screen, full width, with a
// height the network picks for the screen (the smart-banner size). Show and hide may come before
// it has loaded; it is drawn while loaded, shown and not destroyed.
#pragma once
#include <atomic>
#include <string>

#include "platform/adnetwork/ad_event.h"
#include "platform/adnetwork/ad_unit.h"

namespace kb {

enum class AdSize { SmartBanner, Banner };
enum class AdPosition { Top, Bottom };

class BannerView : public AdUnit {
 public:
  BannerView(std::weak_ptr<AdNetwork> network, std::string unitId, AdSize size, AdPosition position)
      : AdUnit(std::move(network), std::move(unitId), AdFormat::Banner),
        size_(size),
        position_(position) {}

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  void show() { visible_.store(true); }
  void hide() { visible_.store(false); }
  bool visible() const { return visible_.load(); }
  bool drawn() const { return visible() && isLoaded() && !destroyed(); }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // Pixel height of the strip on a screen of this height.
  static float heightFor(AdSize size, float screenHeight);

  // A press on the banner: it opens and the player leaves for the advertiser's page; the
  // network then reports the ad closed when they come back.
  void clicked();

 protected:
  void raiseLoaded() override { OnAdLoaded.raise(); }
  void raiseFailedToLoad(const std::string& message) override { OnAdFailedToLoad.raise(message); }
  void detachAll() override;

 private:
  const AdSize size_;
  const AdPosition position_;
  std::atomic<bool> visible_{true};  // a new banner shows as soon as it has loaded
};

}  // namespace kb
