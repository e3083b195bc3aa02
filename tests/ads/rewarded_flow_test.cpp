// The rewarded flow of a failed level, end to end in the gameplay scene file, with the player's
// presses going through the interface: failure, the offer, the video (the game covered, paused
// and silent), the reward that counts the level as passed, Claim and the next level.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "app/app_hooks.h"
#include "levelplay/game_manager.h"
#include "platform/adnetwork/ad_screen.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

using namespace kb;
using namespace kb::test;

namespace {

struct RewardedFlow : ::testing::Test, AdsWorld {
  void SetUp() override { connectGameInput(w.engine()); }
  void pressAt(glm::vec2 at) { w.clickAt(at); }
  void click(const std::string& name) {
    w.frames(1);
    GameObject* target = w.find(name);
    ASSERT_NE(target, nullptr) << name << " is not shown";
    const auto centre = w.centreOf(*target);
    ASSERT_TRUE(centre) << name << " is not laid out";
    pressAt(*centre);
  }
  // Level 1 fails with the network ready; the failure's interstitial, where the network shows
  // one, is closed, so the failure dialog and its offer stand.
  void failLevelOnePastItsAdvert() {
    store().setInt("Level_Number", 1);
    ASSERT_TRUE(w.loadAssetScene("GamePlay"));
    w.frames(1);
    initialiseAndLoad();
    failPastItsAdvert();
  }
  // The level fails; the failure's interstitial, where the network shows one, is closed.
  void failPastItsAdvert() {
    gameManager::instance(w.engine())->OnLevelFail();
    w.seconds(3.2);
    if (net().fullScreen()) {
      w.seconds(AdNetwork::kInterstitialCloseAfter + 0.1);
      net().viewerClose();
      deliver();
    }
  }
};

TEST_F(RewardedFlow, WatchingTheOfferedVideoPassesTheLevelAndClaimPlaysTheNext) {
  store().setInt("Level_Number", 1);
  ASSERT_TRUE(w.loadAssetScene("GamePlay"));
  w.frames(1);
  initialiseAndLoad();
  gameManager* gm = gameManager::instance(w.engine()).get();
  ASSERT_NE(gm, nullptr);
  ASSERT_EQ(gm->LevelNumber, 0);

  gm->OnLevelFail();
  w.seconds(3.2);
  EXPECT_EQ(w.engine().time().timeScale, 0.0f);
  ASSERT_TRUE(shown("UnlockLevelPopup"));
  ASSERT_TRUE(shown("LevelFailedDialog"));
  if (net().fullScreen()) {  // the failure's interstitial comes first; the player closes it
    w.seconds(AdNetwork::kInterstitialCloseAfter + 0.1);
    pressAt({1200, 60});
    deliver();
  }
  ASSERT_FALSE(net().fullScreen());

  click("Watch");
  EXPECT_FALSE(shown("UnlockLevelPopup"));
  ASSERT_TRUE(net().fullScreen());
  EXPECT_TRUE(w.engine().covered());
  EXPECT_TRUE(w.engine().service<AudioSystem>().covered());
  const double gameTime = w.engine().time().time;
  const long frames = w.engine().time().frameCount;
  w.seconds(AdNetwork::kRewardedLength);
  EXPECT_EQ(w.engine().time().time, gameTime);  // nothing of the game ran under the video
  EXPECT_GT(w.engine().time().frameCount, frames);
  deliver();  // the reward is earned: the level counts as passed
  EXPECT_TRUE(shown("YourRewardIsHere"));
  EXPECT_EQ(store().getInt("Level_Number"), 2);
  const PixelRect close =
      AdScreen::closeControl(glm::vec2(w.engine().service<UiSystem>().screenSize()));
  pressAt({close.x + close.w / 2, close.y + close.h / 2});
  deliver();
  EXPECT_FALSE(net().fullScreen());
  EXPECT_FALSE(w.engine().covered());
  EXPECT_FALSE(w.engine().service<AudioSystem>().covered());
  EXPECT_EQ(logged("RewardedAdClosed event received"), 1);

  click("Claim");
  w.seconds(1.0);
  if (net().fullScreen()) {  // the loading screen's interstitial; the player closes it
    w.seconds(AdNetwork::kInterstitialCloseAfter + 0.1);
    pressAt({1200, 60});
    deliver();
  }
  w.seconds(1.0);
  // The next level is loaded afresh: the failure's dialog belongs to the old one.
  EXPECT_FALSE(shown("LevelFailedDialog")) << "Claim did not load the next level";
  gm = gameManager::instance(w.engine()).get();
  ASSERT_NE(gm, nullptr);
  EXPECT_NE(gm->phase(), LevelPhase::Failed) << "Claim did not load the next level";
  EXPECT_EQ(gm->LevelNumber, 1);  // level 2
  EXPECT_EQ(w.engine().time().timeScale, 1.0f);
  EXPECT_FALSE(shown("YourRewardIsHere"));
  EXPECT_EQ(store().getInt("Level_Number"), 2);
}

TEST_F(RewardedFlow, OfflineTheFailedLevelOffersNoVideoAndPlaysOn) {
  online = false;
  store().setInt("Level_Number", 1);
  ASSERT_TRUE(w.loadAssetScene("GamePlay"));
  w.frames(1);
  gameManager::instance(w.engine())->OnLevelFail();
  w.seconds(3.2);
  EXPECT_FALSE(shown("UnlockLevelPopup"));
  EXPECT_TRUE(shown("LevelFailedDialog"));
  EXPECT_EQ(logged("Rewarded ad is not ready yet"), 1);
  EXPECT_EQ(w.log().errorCount(), 0);
  EXPECT_EQ(store().getInt("Level_Number"), 1);
}

TEST_F(RewardedFlow, ASceneLoadDuringTheVideoLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(failLevelOnePastItsAdvert());
  manager().RewardedVideo();
  w.frames(1);
  w.engine().loadScene("GamePlay");  // the level reloads under the video
  w.seconds(AdNetwork::kRewardedLength + 0.1);
  deliver();
  net().viewerClose();
  deliver();
  // The reward reached the new level's controller: progress advanced once, nothing broke.
  EXPECT_EQ(store().getInt("Level_Number"), 2);
  EXPECT_FALSE(w.engine().covered());
  EXPECT_EQ(w.log().errorCount(), 0);
}

// The offer lives on the failure dialog only: leaving it for the menu closes the offer at once,
// and a reward that arrives for it later unlocks nothing.
TEST_F(RewardedFlow, LeavingTheFailureDialogForTheMenuClosesTheSkipOffer) {
  ASSERT_NO_FATAL_FAILURE(failLevelOnePastItsAdvert());
  ASSERT_TRUE(shown("UnlockLevelPopup"));
  gameManager::instance(w.engine())->Menu();  // the dialog's Menu, and the back key's way out
  EXPECT_FALSE(shown("UnlockLevelPopup"));
  w.seconds(1.0);
  ASSERT_EQ(w.engine().activeSceneName(), "MainMenu");
  EXPECT_FALSE(shown("UnlockLevelPopup"));
  manager().RewardSuccessfull();
  EXPECT_FALSE(shown("YourRewardIsHere"));
  EXPECT_EQ(store().getInt("Level_Number"), 1);
}

// The reward is for the level it was offered for: the controller of another level gets nothing.
TEST_F(RewardedFlow, ARewardForAnotherLevelUnlocksNothingAndTheUnlockedDialogOffersTheMenu) {
  ASSERT_NO_FATAL_FAILURE(failLevelOnePastItsAdvert());
  ASSERT_TRUE(shown("UnlockLevelPopup"));
  // As if another level stood behind the dialog now.
  gameManager::instance(w.engine())->LevelNumber = 4;
  manager().RewardSuccessfull();
  EXPECT_EQ(logged("AdsManager: the video's reward was for another level; nothing unlocked"), 1);
  EXPECT_FALSE(shown("YourRewardIsHere"));
  EXPECT_EQ(store().getInt("Level_Number"), 1);

  // Retry closes that offer; the next failure's offer is for its own level: watched, it unlocks
  // the next level, and the dialog can leave for the menu.
  gameManager::instance(w.engine())->LevelNumber = 0;
  gameManager::instance(w.engine())->Retry();
  w.seconds(1.0);
  EXPECT_FALSE(shown("UnlockLevelPopup"));
  failPastItsAdvert();
  ASSERT_TRUE(shown("UnlockLevelPopup"));
  manager().RewardSuccessfull();
  ASSERT_TRUE(shown("YourRewardIsHere"));
  EXPECT_EQ(store().getInt("Level_Number"), 2);
  click("Menu");
  w.seconds(1.0);
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
  EXPECT_FALSE(shown("YourRewardIsHere"));
}

}  // namespace
