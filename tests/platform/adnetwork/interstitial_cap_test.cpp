// The test network's interstitial frequency cap: the gap after the last one shown, nothing
// before a first completed level, nothing on a short pause; rewarded videos are never capped.
#include <gtest/gtest.h>

#include "platform/adnetwork/ad_network.h"
#include "platform/adnetwork/interstitial_ad.h"
#include "platform/adnetwork/rewarded_ad.h"

using namespace kb;

namespace {

struct Cap : ::testing::Test {
  std::shared_ptr<AdNetwork> net;
  std::shared_ptr<InterstitialAd> ad;

  void make(double gap, bool holdUntilFirstLevel, double shortPause) {
    AdNetworkConfig c{AdNetworkMode::Fill, 1, true, false};
    c.interstitialGap = gap;
    c.holdUntilFirstLevel = holdUntilFirstLevel;
    c.shortPause = shortPause;
    net = std::make_shared<AdNetwork>(c);
    net->setFirstLevelDone(true);
    ad = net->createInterstitial("i");
  }
  // Loads one, asks to show it, and closes it again when it came on screen.
  bool tryShow() {
    if (!ad->isLoaded()) {
      ad->load(AdRequest{});
      net->deliverAll();
    }
    ad->show();
    const bool shown = net->fullScreen();
    if (shown) {
      net->advance(AdNetwork::kInterstitialCloseAfter);
      net->viewerClose();
      net->deliverAll();
    }
    return shown;
  }
};

TEST_F(Cap, NoInterstitialFillsWithinTheGapOfTheLastOneShown) {
  make(120.0, false, 0.0);
  EXPECT_TRUE(tryShow());
  net->advance(60.0);
  EXPECT_FALSE(tryShow());
  EXPECT_TRUE(ad->isLoaded());  // refused, not spent: it shows once the gap has passed
  EXPECT_EQ(net->interstitialCapReason(), "within the gap since the last one");
  net->advance(120.0 - 60.0 - AdNetwork::kInterstitialCloseAfter);
  EXPECT_TRUE(tryShow());
  EXPECT_EQ(net->interstitialsShown(), 2);
  EXPECT_EQ(net->interstitialsCapped(), 1);
}

TEST_F(Cap, AGapOfZeroCapsNothing) {
  make(0.0, false, 0.0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(tryShow()) << i;
}

TEST_F(Cap, NothingFillsBeforeTheFirstCompletedLevel) {
  make(0.0, true, 0.0);
  net->setFirstLevelDone(false);
  EXPECT_FALSE(tryShow());
  EXPECT_EQ(net->interstitialCapReason(), "no level completed yet");
  net->setFirstLevelDone(true);
  EXPECT_TRUE(tryShow());
}

TEST_F(Cap, APauseShowsItsInterstitialOnlyOnceItHasLastedAWhile) {
  make(0.0, false, 3.0);
  ad->load(AdRequest{});
  net->deliverAll();
  // A short pause: asked for, held, and dropped when play goes on.
  net->setPaused(true);
  ad->show();
  net->advance(2.0);
  EXPECT_FALSE(net->fullScreen());
  net->setPaused(false);
  net->advance(5.0);
  EXPECT_FALSE(net->fullScreen());
  EXPECT_TRUE(ad->isLoaded());
  // A long one: the held show comes on at three seconds.
  net->setPaused(true);
  ad->show();
  net->advance(2.9);
  EXPECT_FALSE(net->fullScreen());
  net->advance(0.2);
  EXPECT_TRUE(net->fullScreen());
}

TEST_F(Cap, RewardedVideosAreNotCapped) {
  make(120.0, true, 3.0);
  net->setFirstLevelDone(false);
  net->setPaused(true);
  auto video = net->createRewarded("r");
  video->load(AdRequest{});
  net->deliverAll();
  video->show();
  EXPECT_TRUE(net->fullScreen());
}

}  // namespace
