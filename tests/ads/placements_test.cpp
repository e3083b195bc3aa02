// The placement controller: what each placement shows, the pause latch, the loading routine at
// a time scale of 0, the rewarded offer after a failed level, the reward and Claim.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "levelplay/game_manager.h"
#include "platform/adnetwork/interstitial_ad.h"
#include "platform/core/engine.h"

using namespace kb;
using namespace kb::test;

namespace {

// Kept apart from the gtest fixture so that a test can also build further worlds of its own.
struct Rig : AdsWorld {
  // Ready: started, with a banner, an interstitial and a rewarded video loaded.
  void ready(const AdsSceneOptions& o = {}) {
    load(o);
    initialiseAndLoad();
  }
  bool interstitialUp() {
    return net().fullScreen() && net().showing()->ad->format() == AdFormat::Interstitial;
  }
  // Closes the interstitial on screen and lets the next one load.
  void closeInterstitial() {
    w.seconds(AdNetwork::kInterstitialCloseAfter + 0.1);
    net().viewerClose();
    // The first round brings the closed event, on which the wrapper requests the next
    // interstitial; the second completes that load.
    deliver();
    deliver();
  }
  // The network holds no banner until one is created, hence the null check before asking whether
  // it is drawn.
  bool bannerShown() { return net().held().banner && net().held().banner->drawn(); }
};

struct Placements : ::testing::Test, Rig {};

TEST_F(Placements, ThePairPlacementsShowTheBannerAndAnInterstitial) {
  for (adLocation at : {adLocation::MainMenu, adLocation::ModeSelection, adLocation::LevelSelection,
                        adLocation::LevelComplete, adLocation::LevelFail}) {
    SCOPED_TRACE(static_cast<int>(at));
    // A fresh world for each placement: the interstitial left on screen by one would otherwise
    // satisfy the check for the next.
    Rig p;
    p.ready();
    // The banner is up once loaded, so it is hidden first; only showAd can then make the check
    // below pass.
    p.wrapper().HideBanner();
    p.manager().showAd(at);
    EXPECT_TRUE(p.bannerShown());
    EXPECT_TRUE(p.interstitialUp());
  }
}

TEST_F(Placements, StoreRewardedVideoAndUnknownValuesShowNothing) {
  ready();
  wrapper().HideBanner();
  // Plain integers let the loop pass values that need not be enumerators. The checks run once
  // after it, so a failure does not name the value.
  for (int at : {3, 11, 12, -1, 1000}) manager().showAd(at);
  EXPECT_FALSE(bannerShown());
  EXPECT_FALSE(net().fullScreen());
}

TEST_F(Placements, PauseShowsThePairOnceUntilResumeOrGamePlayClearsTheLatch) {
  ready();
  manager().showAd(adLocation::Pause);
  EXPECT_TRUE(interstitialUp());
  // After this the next interstitial is loaded, so the second Pause stays empty because of the
  // latch and not for want of an advert.
  closeInterstitial();
  manager().showAd(adLocation::Pause);  // nothing in between: nothing shown
  EXPECT_FALSE(net().fullScreen());
  manager().showAd(adLocation::Resume);
  EXPECT_FALSE(bannerShown());
  manager().showAd(adLocation::Pause);
  EXPECT_TRUE(interstitialUp());
  closeInterstitial();
  manager().showAd(adLocation::GamePlay);
  EXPECT_FALSE(manager().IsOnce);
  EXPECT_FALSE(bannerShown());
}

TEST_F(Placements, LoadingAtTimeScaleZeroShowsAtOnceAndParksItsWait) {
  ready();
  // Set by hand so that the check below proves Loading clears the latch.
  manager().IsOnce = true;
  wrapper().HideBanner();
  w.engine().time().timeScale = 0.0f;
  manager().showAd(adLocation::Loading);
  EXPECT_FALSE(manager().IsOnce);
  EXPECT_TRUE(bannerShown());
  EXPECT_TRUE(interstitialUp());
  closeInterstitial();
  // A second of frames at scale 0 adds no game time, so the routine is still waiting; 0.3 s at
  // scale 1 is then enough to end it.
  w.seconds(1.0);
  EXPECT_EQ(w.engine().routines().countOwnedBy(&manager().gameObject()), 1u);  // parked at its wait
  w.engine().time().timeScale = 1.0f;
  w.seconds(0.3);
  EXPECT_EQ(w.engine().routines().countOwnedBy(&manager().gameObject()), 0u);
}

TEST_F(Placements, AFailedLevelWithNoVideoReadyOffersNothing) {
  load({.levelController = true});
  // One round only: the loads have been requested but not completed, so neither a video nor an
  // interstitial is ready.
  deliver();  // started; nothing has loaded yet
  manager().showAd(adLocation::LevelFail);
  manager().ShowRewardedAd();
  // The flag records the offer even though no popup could be shown for it.
  EXPECT_TRUE(manager().OnFailReward);
  EXPECT_FALSE(shown("UnlockLevelPopup"));
  EXPECT_EQ(logged("Rewarded ad is not ready yet"), 1);
  EXPECT_FALSE(net().fullScreen());  // no interstitial had loaded either
}

TEST_F(Placements, OutsideALevelTheOfferTheRewardAndClaimDoNothing) {
  ready();
  manager().ShowRewardedAd();
  EXPECT_FALSE(manager().OnFailReward);
  EXPECT_FALSE(shown("UnlockLevelPopup"));
  manager().RewardSuccessfull();
  EXPECT_FALSE(shown("YourRewardIsHere"));
  // Stopped on purpose: if Claim resumed the game here, the scale would no longer be 0.
  w.engine().time().timeScale = 0.0f;
  manager().Claim();
  EXPECT_EQ(w.engine().time().timeScale, 0.0f);
}

TEST_F(Placements, AnEarnedRewardWithNoOfferGrantsNothing) {
  // With a level present and a video loaded, the missing offer is the one thing left to hold the
  // reward back.
  ready({.levelController = true});
  const int before = store().getInt("Level_Number");
  manager().RewardSuccessfull();  // OnFailReward is false
  EXPECT_FALSE(shown("YourRewardIsHere"));
  EXPECT_EQ(store().getInt("Level_Number"), before);
}

TEST_F(Placements, DecliningTheOfferOnlyHidesThePopup) {
  ready({.levelController = true});
  manager().ShowRewardedAd();
  ASSERT_TRUE(shown("UnlockLevelPopup"));
  manager().RewardedVideoCancel();
  EXPECT_FALSE(shown("UnlockLevelPopup"));
  // Both an interstitial and a video were ready, so an empty screen shows that declining starts
  // neither.
  EXPECT_FALSE(net().fullScreen());
}

}  // namespace
