// The ad network wrapper on the test network, events delivered when the test says: start-up
// and the offline retry, consent in requests, the banner, interstitial rotation, the rewarded
// offer and its outcomes, and events that arrive late or for a replaced object.
#include <gtest/gtest.h>

#include <thread>

#include "ads_fixture.h"
#include "platform/adnetwork/interstitial_ad.h"
#include "platform/adnetwork/rewarded_ad.h"
#include "platform/core/engine.h"
#include "platform/services/app_services.h"

using namespace kb;
using namespace kb::test;

namespace {

struct Rig : AdsWorld {
  std::vector<std::string> loadedIds(AdFormat format) {
    std::vector<std::string> out;
    for (auto& l : net().loads())
      if (l.format == format) out.push_back(l.unitId);
    return out;
  }
  int successes = 0, failures = 0;
  void offer() {
    wrapper().ShowRewardedAd([this] { ++successes; }, [this] { ++failures; });
  }
  // Shows the rewarded video and lets the viewer watch `seconds` of it.
  void watch(double seconds) {
    wrapper().ShowRewardedVideo();
    w.frames(1);
    w.seconds(seconds);
  }
};

struct Wrapper : ::testing::Test, Rig {};

TEST_F(Wrapper, OfflineAtStartRetriesEveryFiveRealSecondsAndStartsOnceOnline) {
  online = false;
  load();
  w.engine().time().timeScale = 0.0f;  // real time: a paused game does not hold the retries
  EXPECT_EQ(net().initializeCalls(), 0);
  EXPECT_TRUE(wrapper().initializedCalled);
  wrapper().InitializeAds();  // more calls while offline: still one retry waiting
  wrapper().InitializeAds();
  w.frames(1);
  EXPECT_EQ(w.engine().routines().countOwnedBy(&wrapper().gameObject()), 1u);
  w.seconds(12.0);
  online = true;  // the connection comes back 12 s after the first call
  EXPECT_EQ(net().initializeCalls(), 0);
  w.seconds(2.9);
  EXPECT_EQ(net().initializeCalls(), 0);
  w.seconds(0.2);  // the third retry, 15 s after the first call
  EXPECT_EQ(net().initializeCalls(), 1);
  initialiseAndLoad();
  EXPECT_TRUE(wrapper().initialized);
  EXPECT_FALSE(wrapper().initializedCalled);
  w.seconds(10.0);
  EXPECT_EQ(net().initializeCalls(), 1);  // no retry after the start
}

TEST_F(Wrapper, ANetworkThatNeverCompletesLeavesEveryRequestSkipped) {
  load();
  ASSERT_EQ(net().initializeCalls(), 1);
  wrapper().showBanner();
  wrapper().ShowInterstitial();
  offer();
  w.seconds(2.0);  // the completion never comes
  EXPECT_FALSE(wrapper().initialized);
  EXPECT_TRUE(net().loads().empty());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(logged("Rewarded ad is not ready yet"), 1);
  EXPECT_FALSE(net().fullScreen());
}

TEST_F(Wrapper, ConsentDecidesTheMediatedFlagAndTheNonPersonalisedExtra) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    std::optional<bool> flag;
    bool npa;
  };
  for (const Case& c : {Case{"missing", std::nullopt, std::nullopt, true},
                        Case{"declined", 0, false, true}, Case{"given", 1, true, false}}) {
    SCOPED_TRACE(c.name);
    AdsWorld a;
    if (c.stored) a.store().setInt("ConsentSet", *c.stored);
    a.w.addScene("Ads", adsScene());
    ASSERT_TRUE(a.w.loadScene("Ads"));
    a.wrapper().InitializeAds();  // as the consent panel would, with nothing written
    EXPECT_EQ(a.net().mediatedConsent(), c.flag);
    a.net().deliverAll();
    a.w.frames(1);  // the completion: banner, interstitial and rewarded loads
    const auto loads = a.net().loads();
    ASSERT_EQ(loads.size(), 3u);
    for (auto& l : loads) {
      EXPECT_EQ(l.request.keywords, std::vector<std::string>{"game"});
      EXPECT_EQ(l.request.hasExtra("npa", "1"), c.npa);
    }
  }
}

TEST_F(Wrapper, InterstitialsGoRoundTheIdentifiersAfterEveryCloseOrFailure) {
  load();
  initialiseAndLoad();
  EXPECT_EQ(loadedIds(AdFormat::Interstitial), (std::vector<std::string>{"A"}));
  wrapper().ShowInterstitial();
  EXPECT_TRUE(net().fullScreen());
  wrapper().ShowInterstitial();  // already shown: nothing more, nothing new loading
  EXPECT_EQ(loadedIds(AdFormat::Interstitial).size(), 1u);
  w.seconds(AdNetwork::kInterstitialCloseAfter + 0.1);
  net().viewerClose();
  net().setFill(false);  // B will fail
  deliver();             // closed: B is loading
  EXPECT_EQ(logged("HandleInterstitialClosed event received"), 1);
  net().setFill(std::nullopt);
  deliver();  // B has failed: C is loading
  deliver();  // C has loaded
  wrapper().ShowInterstitial();
  w.seconds(AdNetwork::kInterstitialCloseAfter + 0.1);
  net().viewerClose();
  deliver();
  EXPECT_EQ(loadedIds(AdFormat::Interstitial), (std::vector<std::string>{"A", "B", "C", "A"}));
  EXPECT_EQ(logged("HandleInterstitialFailedToLoad event received with message: No fill"), 1);
}

TEST_F(Wrapper, ASingleIdentifierIsUsedAgain) {
  load({.interstitialIds = R"(["only"])"});
  net().setFill(false);
  initialiseAndLoad();
  deliver();
  EXPECT_EQ(loadedIds(AdFormat::Interstitial), (std::vector<std::string>{"only", "only", "only"}));
}

TEST_F(Wrapper, NoIdentifierMeansNoInterstitial) {
  load({.interstitialIds = "[]"});
  initialiseAndLoad();
  wrapper().ShowInterstitial();
  EXPECT_FALSE(net().fullScreen());
  EXPECT_TRUE(loadedIds(AdFormat::Interstitial).empty());
}

TEST_F(Wrapper, ABannerHiddenBeforeTheStartIsNeverCreated) {
  load();
  wrapper().HideBanner();
  initialiseAndLoad();
  EXPECT_EQ(net().held().banner, nullptr);
  wrapper().showBanner();
  EXPECT_EQ(net().held().banner, nullptr);
}

TEST_F(Wrapper, ABannerHiddenWhileLoadingIsHiddenTheMomentItLoads) {
  load();
  deliver();  // started: the banner is loading
  ASSERT_NE(net().held().banner, nullptr);
  wrapper().HideBanner();
  deliver();
  EXPECT_EQ(logged("HandleAdLoaded event received"), 1);
  EXPECT_TRUE(net().held().banner->isLoaded());
  EXPECT_FALSE(net().held().banner->drawn());
  wrapper().showBanner();
  EXPECT_TRUE(net().held().banner->drawn());
}

TEST_F(Wrapper, ABannerThatFailsIsNotTriedAgain) {
  load();
  net().setFill(false);
  initialiseAndLoad();
  net().setFill(std::nullopt);
  w.seconds(5.0);
  EXPECT_EQ(logged("HandleFailedToReceiveAd event received with message: No fill"), 1);
  EXPECT_EQ(loadedIds(AdFormat::Banner).size(), 1u);
}

TEST_F(Wrapper, RewardedOfferOutsideALevelOnlyStoresTheActions) {
  load();
  initialiseAndLoad();
  offer();
  EXPECT_FALSE(shown("UnlockLevelPopup"));
  EXPECT_EQ(successes + failures, 0);
  EXPECT_FALSE(net().fullScreen());
  EXPECT_EQ(logged("Rewarded ad is not ready yet"), 0);
}

TEST_F(Wrapper, RewardedOutcomesRunTheirActionOnceAndLoadANewVideo) {
  struct Case {
    const char* name;
    double watched;  // seconds of the video before the viewer closes it; < 0: the show fails
    int successes, failures;
    const char* line;
  };
  for (const Case& c : {Case{"watched to the reward", AdNetwork::kRewardedLength + 0.1, 1, 0,
                             "RewardedAdClosed event received"},
                        Case{"closed before the reward", AdNetwork::kRewardedSkipAfter + 0.1, 0, 0,
                             "RewardedAdClosed event received"},
                        Case{"failed to show", -1, 0, 1,
                             "RewardedAdFailedToShow event received with message: Internal error: "
                             "the video could not be played"}}) {
    SCOPED_TRACE(c.name);
    Rig t;
    t.load({.levelController = true});
    t.initialiseAndLoad();
    const auto first = t.net().held().rewarded;
    t.offer();
    EXPECT_TRUE(t.shown("UnlockLevelPopup"));
    if (c.watched < 0) {
      t.net().setShowFails(true);
      t.wrapper().ShowRewardedVideo();
    } else {
      t.watch(c.watched);
      t.net().deliverAll();  // opening, and the reward if earned
      t.w.frames(1);
      EXPECT_TRUE(t.w.engine().covered());
      t.net().viewerClose();
    }
    t.deliver();
    EXPECT_FALSE(t.w.engine().covered());
    EXPECT_EQ(t.successes, c.successes);
    EXPECT_EQ(t.failures, c.failures);
    EXPECT_EQ(t.logged(c.line), 1);
    EXPECT_NE(t.net().held().rewarded, first);  // a new video is loading
    EXPECT_FALSE(t.net().held().rewarded->isLoaded());
    EXPECT_EQ(t.logged("Showing Reward before"), 1);
  }
}

TEST_F(Wrapper, ARewardOrShowFailureBeforeAnyOfferRunsNothing) {
  load();
  initialiseAndLoad();
  wrapper().ShowRewardedVideo();  // shown without an offer: no actions are stored
  w.seconds(AdNetwork::kRewardedLength + 0.1);
  net().deliverAll();
  w.frames(1);
  net().viewerClose();
  deliver();
  EXPECT_FALSE(wrapper().successAction);
  EXPECT_EQ(logged("RewardedAdClosed event received"), 1);
}

TEST_F(Wrapper, NetworkEventsRunOnTheMainThreadAtTheNextFrameStart) {
  load();
  std::thread network([this] { net().deliverAll(); });  // the network raises its events elsewhere
  network.join();
  EXPECT_FALSE(wrapper().initialized);  // handed over, not run
  w.frames(1);
  EXPECT_TRUE(wrapper().initialized);
}

TEST_F(Wrapper, EventsOfAReplacedOrDestroyedObjectAreDropped) {
  load();
  initialiseAndLoad();
  const auto old = net().held().interstitial;
  old->show();
  w.seconds(AdNetwork::kInterstitialCloseAfter + 0.1);
  net().viewerClose();
  net().deliverAll();             // the closed event is raised and handed over ...
  wrapper().LoadInterstitial(2);  // ... while the game replaces the interstitial
  w.frames(1);
  EXPECT_EQ(logged("HandleInterstitialClosed event received"), 0);
  EXPECT_EQ(loadedIds(AdFormat::Interstitial), (std::vector<std::string>{"A", "C"}));
  // A destroyed object raises nothing more.
  auto gone = net().createRewarded("x");
  int raised = 0;
  gone->OnAdLoaded.attach([&] { ++raised; });
  gone->load(AdRequest{});
  gone->destroy();
  net().deliverAll();
  EXPECT_EQ(raised, 0);
}

TEST_F(Wrapper, AStormOfFailedLoadsIsOneLineEachAndNeverBlocks) {
  load();
  net().setFill(false);
  for (int i = 0; i < 50; ++i) deliver();
  EXPECT_FALSE(net().fullScreen());
  // Each failure: one line and one new load at once (the latest is still loading).
  const int lines = logged("RewardedAdFailedToLoad event received with message: No fill");
  EXPECT_GE(lines, 45);
  EXPECT_EQ(static_cast<int>(loadedIds(AdFormat::Rewarded).size()), lines + 1);
  EXPECT_EQ(w.log().errorCount(), 0);
}

TEST_F(Wrapper, ASecondWrapperAndControllerRemoveThemselves) {
  load();
  MobAdsNetwork* first = &wrapper();
  AdsManager* firstManager = &manager();
  w.addScene("Next", adsScene());
  ASSERT_TRUE(w.loadScene("Next"));
  w.frames(2);
  EXPECT_EQ(MobAdsNetwork::instance(w.engine()).get(), first);
  EXPECT_EQ(AdsManager::instance(w.engine()).get(), firstManager);
  int wrappers = 0;
  w.engine().forEachObject(
      [&](GameObject& o) { wrappers += o.getComponent<MobAdsNetwork>() ? 1 : 0; });
  EXPECT_EQ(wrappers, 1);
  EXPECT_EQ(logged("Package Name IS :com.example.kerbside"), 1);
  EXPECT_EQ(store().getInt("ConsentSet"), 1);
}

// A phone opens the market page of the package; a desktop or a browser the game's web page.
TEST_F(Wrapper, RateUsOpensTheMarketOnAPhoneAndTheWebPageElsewhere) {
  const std::pair<RuntimePlatform, const char*> cases[] = {
      {RuntimePlatform::Android, "market://details?id=com.example.kerbside"},
      {RuntimePlatform::IPhone, "market://details?id=com.example.kerbside"},
      {RuntimePlatform::LinuxDesktop, "https://kerbside.example.com/rate"},
      {RuntimePlatform::WindowsDesktop, "https://kerbside.example.com/rate"},
      {RuntimePlatform::OSXDesktop, "https://kerbside.example.com/rate"},
  };
  load();
  auto& services = w.engine().service<AppServices>();
  for (const auto& [platform, url] : cases) {
    services.setPlatform(platform);
    wrapper().RateUs();
    EXPECT_EQ(services.openedUrls().back(), url);
  }
}

TEST_F(Wrapper, AnEmptyPackageNameIsReportedAsAnError) {
  w.addScene("Ads", R"({"objects": [{"name": "Ads", "components": [{"type": "MobAdsNetwork"}]}]})");
  ASSERT_TRUE(w.loadScene("Ads"));
  w.frames(1);
  EXPECT_EQ(w.log().errorCount(), 1);
  EXPECT_TRUE(w.log().contains("Enter a valid package name in inspector view!"));
}

}  // namespace
