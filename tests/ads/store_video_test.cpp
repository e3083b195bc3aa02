// The stores' watch-video buttons: the video comes from the ad network, and its reward runs the
// store's adReward (+1000 cash, the button hidden); with no video loaded nothing is granted. The
// item store hides its button as it opens and offers it only while a video is ready.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "app/app_hooks.h"
#include "platform/adnetwork/rewarded_ad.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

using namespace kb;
using namespace kb::test;

namespace {

const std::string kVideo = "MenuCanvas/StorePanel/BottomPanel/Content/Buttons/WatchVideo";
const std::string kItemVideo = "ItemCanvas/BottomPanel/Content/Buttons/WatchVideo";

struct StoreVideo : ::testing::Test, AdsWorld {
  void SetUp() override {
    connectGameInput(w.engine());
    store().setInt("Privacy", 1);
    store().setInt("ConsentSet", 1);
    store().setInt("Cash", 250);
    ASSERT_TRUE(w.loadAssetScene("MainMenu"));
    w.frames(2);
  }
  GameObject* path(const std::string& p) { return w.findPath(p); }
  void click(const std::string& p) {
    w.frames(1);
    GameObject* target = path(p);
    ASSERT_TRUE(target && target->activeInHierarchy()) << p;
    const auto centre = w.centreOf(*target);
    ASSERT_TRUE(centre) << p << " is not laid out";
    w.clickAt(*centre);
  }
};

TEST_F(StoreVideo, AWatchedVideoAddsAThousandAndHidesTheButton) {
  initialiseAndLoad();
  click("MenuCanvas/MenuButtons/Store");
  click(kVideo);
  ASSERT_TRUE(net().fullScreen());
  w.seconds(AdNetwork::kRewardedLength + 0.1);
  deliver();
  EXPECT_EQ(store().getInt("Cash"), 1250);
  net().viewerClose();
  deliver();
  EXPECT_FALSE(path(kVideo)->activeInHierarchy());
}

// With no video loaded the button is greyed and says so; pressing it explains, grants nothing.
TEST_F(StoreVideo, NoVideoLoadedSaysSoGrantsNothingAndOffersItOnceOneLoads) {
  click("MenuCanvas/MenuButtons/Store");
  EXPECT_EQ(path(kVideo + std::string("/Label"))->getComponent<Text>()->text, "No video right now");
  click(kVideo);
  EXPECT_FALSE(net().fullScreen());
  EXPECT_EQ(logged("Rewarded ad is not ready yet"), 1);
  EXPECT_TRUE(path("MenuCanvas/StorePanel/NoVideo")->activeInHierarchy());
  EXPECT_EQ(store().getInt("Cash"), 250);
  click("MenuCanvas/StorePanel/NoVideo/Panel/OK");
  EXPECT_FALSE(path("MenuCanvas/StorePanel/NoVideo")->activeInHierarchy());
  initialiseAndLoad();
  w.frames(1);
  EXPECT_EQ(path(kVideo + std::string("/Label"))->getComponent<Text>()->text, "+1000 VIDEO");
}

struct ItemStoreVideo : StoreVideo {
  // The ad objects come along from the main menu, as they do in the game.
  void openItemStore() {
    ASSERT_TRUE(w.loadScene("ItemStore"));
    w.frames(2);
    ASSERT_NE(path(kItemVideo), nullptr);
    ASSERT_NE(MobAdsNetwork::instance(w.engine()).get(), nullptr);
  }
};

TEST_F(ItemStoreVideo, AReadyVideoAddsAThousandAndTheButtonGoesForTheVisit) {
  openItemStore();
  initialiseAndLoad();
  w.frames(1);
  EXPECT_EQ(path(kItemVideo + std::string("/Label"))->getComponent<Text>()->text, "+1000 VIDEO");
  click(kItemVideo);
  ASSERT_TRUE(net().fullScreen());
  w.seconds(AdNetwork::kRewardedLength + 0.1);
  deliver();
  EXPECT_EQ(store().getInt("Cash"), 1250);
  EXPECT_EQ(path("ItemCanvas/TopBar/Cash/Amount")->getComponent<Text>()->text, "$ 1250");
  net().viewerClose();
  deliver();
  deliver();  // the next video has loaded: it is not offered again on this visit
  EXPECT_TRUE(net().held().rewarded->isLoaded());
  EXPECT_FALSE(path(kItemVideo)->activeInHierarchy());
  EXPECT_EQ(w.log().errorCount(), 0);
}

// With no video loaded the button is greyed and says so; pressing it explains and grants nothing;
// once a video loads it reads "+1000 VIDEO" again.
TEST_F(ItemStoreVideo, NoVideoLoadedSaysSoGrantsNothingAndOffersItOnceOneLoads) {
  openItemStore();
  ASSERT_TRUE(path(kItemVideo)->activeInHierarchy());
  EXPECT_EQ(path(kItemVideo + std::string("/Label"))->getComponent<Text>()->text,
            "No video right now");
  click(kItemVideo);
  EXPECT_FALSE(net().fullScreen());
  EXPECT_EQ(logged("Rewarded ad is not ready yet"), 1);
  EXPECT_TRUE(path("ItemCanvas/NoVideo")->activeInHierarchy());
  click("ItemCanvas/NoVideo/Panel/OK");
  EXPECT_FALSE(path("ItemCanvas/NoVideo")->activeInHierarchy());
  EXPECT_EQ(store().getInt("Cash"), 250);
  initialiseAndLoad();
  w.frames(1);
  EXPECT_EQ(path(kItemVideo + std::string("/Label"))->getComponent<Text>()->text, "+1000 VIDEO");
}

// A video closed before its reward grants nothing; the button stays, greyed while the next one
// loads, and is offered again when it has.
TEST_F(ItemStoreVideo, AVideoClosedEarlyGrantsNothingAndTheNextIsOffered) {
  openItemStore();
  initialiseAndLoad();
  w.frames(1);
  click(kItemVideo);
  ASSERT_TRUE(net().fullScreen());
  w.seconds(AdNetwork::kRewardedSkipAfter + 0.1);
  net().viewerClose();
  deliver();
  w.frames(1);
  EXPECT_EQ(path(kItemVideo + std::string("/Label"))->getComponent<Text>()->text,
            "No video right now");
  deliver();
  w.frames(1);
  EXPECT_TRUE(path(kItemVideo)->activeInHierarchy());
  EXPECT_EQ(path(kItemVideo + std::string("/Label"))->getComponent<Text>()->text, "+1000 VIDEO");
  EXPECT_EQ(store().getInt("Cash"), 250);
}

// Loads that always fail (as with --ads nofill): the button stays greyed, and the only lines are
// the wrapper's own.
TEST_F(ItemStoreVideo, WithNoVideoToBeHadTheButtonStaysGreyed) {
  net().setFill(false);
  openItemStore();
  for (int i = 0; i < 4; ++i) deliver();
  w.frames(1);
  EXPECT_EQ(path(kItemVideo + std::string("/Label"))->getComponent<Text>()->text,
            "No video right now");
  EXPECT_EQ(w.log().errorCount(), 0);
  EXPECT_EQ(store().getInt("Cash"), 250);
}

}  // namespace
