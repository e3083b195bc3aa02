// The wrapper on the test network as it runs in the game: every event raised on the network's
// own thread after its latency, the game's side on the main thread. Built and run under
// ThreadSanitizer by scripts/tsan.sh.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads_fixture.h"
#include "platform/adnetwork/ad_screen.h"
#include "platform/adnetwork/interstitial_ad.h"
#include "platform/core/engine.h"

using namespace kb;
using namespace kb::test;

namespace {

// Events arrive whenever the network's thread gets to them (no lockstep), as from a real SDK;
// frames are paced a little so that the thread does get to them.
struct Threaded : ::testing::Test, AdsWorld {
  explicit Threaded(AdNetworkMode mode = AdNetworkMode::Fill)
      : AdsWorld(AdNetworkConfig{mode, 3, false, true, false}) {
    w.frameSeconds = 1.0f / 20.0f;
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / w.frameSeconds + 0.5); ++i) {
      w.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST_F(Threaded, AWholeRunOfPlacementsAndAWatchedVideo) {
  load({.levelController = true});
  seconds(3.0);
  ASSERT_TRUE(wrapper().initialized);
  ASSERT_TRUE(net().held().interstitial && net().held().interstitial->isLoaded());
  manager().showAd(adLocation::LevelFail);
  seconds(AdNetwork::kInterstitialCloseAfter + AdNetwork::kAutoCloseAfter +
          2.0);  // shown, closed, the next loads
  EXPECT_EQ(logged("HandleInterstitialClosed event received"), 1);
  manager().ShowRewardedAd();
  ASSERT_TRUE(shown("UnlockLevelPopup"));
  manager().RewardedVideo();
  seconds(AdNetwork::kRewardedLength + AdNetwork::kAutoCloseAfter + 1.0);
  EXPECT_TRUE(shown("YourRewardIsHere"));
  EXPECT_EQ(logged("RewardedAdClosed event received"), 1);
  EXPECT_FALSE(w.engine().covered());
}

struct ThreadedFlaky : Threaded {
  ThreadedFlaky() : Threaded(AdNetworkMode::Flaky) {}
};

TEST_F(ThreadedFlaky, StormsOfFailuresAndShowsNeverBlockOrRace) {
  load({.levelController = true});
  for (int i = 0; i < 40; ++i) {
    manager().showAd(i % 2 ? adLocation::Pause : adLocation::Resume);
    manager().ShowRewardedAd();
    if (shown("UnlockLevelPopup")) manager().RewardedVideo();
    seconds(1.0);
  }
  seconds(AdNetwork::kRewardedLength + 3.0);
  EXPECT_FALSE(w.engine().covered());
  for (const LogEntry& e : w.log().entries()) {  // the bare level controller's own complaint aside
    if (e.level == LogLevel::Error) {
      EXPECT_EQ(e.text.rfind("gameManager:", 0), 0u) << e.text;
    }
  }
}

}  // namespace
