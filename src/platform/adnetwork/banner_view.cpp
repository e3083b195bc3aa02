/*
 * Sizes the strip from the screen height, and turns a press on a drawn banner into queued events:
 * opening and leaving together, then closed after a longer delay.
 */
#include "platform/adnetwork/banner_view.h"

#include <algorithm>

namespace kb {

float BannerView::heightFor(AdSize size, float screenHeight) {
  if (size == AdSize::Banner) return std::max(50.0f, screenHeight * 0.07f);
  // Smart banners: 32, 50 or 90 device pixels by screen height, scaled to this screen.
  const float base = screenHeight <= 400.0f ? 32.0f : screenHeight <= 720.0f ? 50.0f : 90.0f;
  // The share wins on tall screens: at 1920 it gives 144 against 90, while at 400 the base of 32
  // beats 30.
  return std::max(base, screenHeight * 0.075f);
}

void BannerView::clicked() {
  if (!drawn()) return;
  raiseLater(0.0, [](AdUnit& u) {
    auto& b = static_cast<BannerView&>(u);
    b.OnAdOpening.raise();
    b.OnAdLeavingApplication.raise();
  });
  raiseLater(0.5, [](AdUnit& u) { static_cast<BannerView&>(u).OnAdClosed.raise(); });
}

void BannerView::detachAll() {
  OnAdLoaded.detachAll();
  OnAdFailedToLoad.detachAll();
  OnAdOpening.detachAll();
  OnAdClosed.detachAll();
  OnAdLeavingApplication.detachAll();
}

}  // namespace kb
