// The test ad network: events from its own thread after their latency on the engine's clock,
// manual delivery, the full-screen presentation, and the cover that pauses the game.
#include "platform/adnetwork/ad_network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/adnetwork/ad_screen.h"
#include "platform/adnetwork/interstitial_ad.h"
#include "platform/adnetwork/rewarded_ad.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "support/probe.h"
#include "support/systems.h"

using namespace kb;

namespace {

// The two events are queued in the reverse of their deadlines, so the order seen can only come
// from the deadlines. At 0.5 neither is due, at 1.5 only the one for 1.0 is, and at 3.0 the one
// for 2.0 follows.
TEST(AdDispatcherThread, EventsRunOnItsThreadInDeadlineOrderOnceTheClockReachesThem) {
  AdDispatcher d(false);
  std::vector<int> order;
  // Starts true and is only ever and-ed down, so on its own it would also pass if no event ran;
  // the checks on the order prove that they did.
  std::atomic<bool> elsewhere{true};
  const auto main = std::this_thread::get_id();
  d.schedule(2.0, [&] { order.push_back(2); });
  d.schedule(1.0, [&] {
    order.push_back(1);
    elsewhere = elsewhere && std::this_thread::get_id() != main;
  });
  d.advanceTo(0.5);
  EXPECT_TRUE(order.empty());
  d.advanceTo(1.5);  // returns once what was due has run
  // The vector has no lock. Reading it here is sound only because advanceTo waits for the due
  // events, which write it on the other thread.
  EXPECT_EQ(order, std::vector<int>{1});
  d.advanceTo(3.0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(elsewhere);
}

TEST(AdDispatcherThread, StoppingDropsWhatIsWaiting) {
  int ran = 0;
  {
    // The clock never moves in this scope, so the event due at 10 is still waiting when the
    // dispatcher is destroyed. The counter lives outside the scope so that it outlasts the lambda
    // holding a reference to it and can be read afterwards.
    AdDispatcher d(false);
    d.schedule(10.0, [&] { ++ran; });
  }
  EXPECT_EQ(ran, 0);
}

TEST(AdNetworkModes, EachModeFillsOrFailsAsNamed) {
  struct Case {
    AdNetworkMode mode;
    bool fills;
    const char* message;
  };
  // An empty message stands for no failure: the failure callback must then not have set the
  // string. Slow fills here without the clock being advanced, because deliverAll hands its event
  // over by hand.
  for (const Case& c : {Case{AdNetworkMode::Fill, true, ""}, Case{AdNetworkMode::Slow, true, ""},
                        Case{AdNetworkMode::NoFill, false, "No fill"},
                        Case{AdNetworkMode::Offline, false, "Network error: no connection"}}) {
    SCOPED_TRACE(adNetworkModeName(c.mode));
    auto net = std::make_shared<AdNetwork>(AdNetworkConfig{c.mode, 1, true, false});
    auto ad = net->createInterstitial("x");
    std::string failed;
    bool loaded = false;
    ad->OnAdLoaded.attach([&] { loaded = true; });
    ad->OnAdFailedToLoad.attach([&](const std::string& m) { failed = m; });
    ad->load(AdRequest{});
    net->deliverAll();
    EXPECT_EQ(loaded, c.fills);
    // The ad's own state has to agree with the callback, as a game may rely on either.
    EXPECT_EQ(ad->isLoaded(), c.fills);
    EXPECT_EQ(failed, c.message);
    EXPECT_EQ(net->online(), c.mode != AdNetworkMode::Offline);
  }
  EXPECT_EQ(parseAdNetworkMode("flaky"), AdNetworkMode::Flaky);
  EXPECT_EQ(parseAdNetworkMode("sometimes"), std::nullopt);
}

TEST(AdNetworkModes, FlakyFailuresFollowTheSeed) {
  auto outcomes = [](std::uint32_t seed) {
    // Asks the network for its load outcomes directly, with no ads or events involved. Forty draws
    // become a string of y for a fill and n for a failure, so one comparison covers the whole
    // sequence and not just the number of failures.
    AdNetwork net(AdNetworkConfig{AdNetworkMode::Flaky, seed, true, false});
    std::string s;
    for (int i = 0; i < 40; ++i) s += net.nextLoad(AdFormat::Rewarded).error.empty() ? 'y' : 'n';
    return s;
  };
  EXPECT_EQ(outcomes(7), outcomes(7));
  EXPECT_NE(outcomes(7), outcomes(8));
  const std::string o = outcomes(7);
  // Both letters must turn up within the forty draws, or the mode would be the same as always
  // filling or always failing.
  EXPECT_NE(o.find('y'), std::string::npos);
  EXPECT_NE(o.find('n'), std::string::npos);
}

// The strip the interface keeps free: the height of a banner drawn at the top, only while drawn.
TEST(AdScreenBanners, OnlyADrawnTopBannerTakesTheTopOfTheScreen) {
  test::TestEngine engine;
  AdNetwork& net = engine.service<AdNetwork>();
  AdScreen& screen = engine.service<AdScreen>();
  const glm::vec2 size{720, 1560};
  // The bottom banner is loaded along with the top one so that a drawn banner remains once the top
  // one is hidden; the final zero then depends on position and not on an empty screen.
  auto bottom = net.createBanner("b", AdSize::SmartBanner, AdPosition::Bottom);
  auto top = net.createBanner("t", AdSize::SmartBanner, AdPosition::Top);
  EXPECT_EQ(screen.topBannerHeight(size), 0.0f) << "not loaded yet";
  top->load(AdRequest{});
  bottom->load(AdRequest{});
  net.deliverAll();
  EXPECT_FLOAT_EQ(screen.topBannerHeight(size), BannerView::heightFor(AdSize::SmartBanner, size.y));
  top->hide();
  EXPECT_EQ(screen.topBannerHeight(size), 0.0f) << "the bottom one is not at the top";
}

// Each test begins with a loaded rewarded video and an empty event list, since loading fires none
// of the callbacks recorded here. The engine must stay the first member: the references and the
// video are initialised from it in declaration order, and the video is released before it.
struct Cover : ::testing::Test {
  test::TestEngine engine;
  AdNetwork& net = engine.service<AdNetwork>();
  AdScreen& screen = engine.service<AdScreen>();
  Input& input = engine.service<Input>();
  std::shared_ptr<RewardedAd> video = net.createRewarded("v");
  std::vector<std::string> events;
  Cover() {
    video->OnAdOpening.attach([this] { events.push_back("opening"); });
    video->OnUserEarnedReward.attach([this](const AdReward&) { events.push_back("reward"); });
    video->OnAdClosed.attach([this] { events.push_back("closed"); });
    video->OnAdFailedToShow.attach(
        [this](const std::string& m) { events.push_back("failed: " + m); });
    video->load(AdRequest{});
    net.deliverAll();
  }
  // The press and the release each get a frame of their own, so that the engine handles the button
  // as down before it goes up.
  void press(glm::vec2 at) {
    input.injectPointer(at, 0, true);
    engine.runFrames(1);
    input.injectPointer(at, 0, false);
    engine.runFrames(1);
  }
  glm::vec2 closeCentre() {
    const PixelRect r = AdScreen::closeControl({1280, 720});
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
};

// The probe logs its calls, and both that count and the game time are noted only once the cover is
// up. Any later difference would therefore come from the game running beneath the advertisement.
TEST_F(Cover, AVideoPausesTheGameSilencesItAndTakesItsPresses) {
  engine.createObject("Probe").addComponent<test::Probe>();
  engine.service<AudioSystem>().setListenerVolume(0.7f);
  engine.runFrames(2);
  video->show();
  engine.runFrames(1);  // the frame of the show ends; the cover starts with it
  ASSERT_TRUE(engine.covered());
  const std::size_t calls = test::calls().size();
  const double gameTime = engine.time().time;
  press(closeCentre());  // too early: the close control is not there yet
  EXPECT_TRUE(net.fullScreen());
  // Frames keep running and the video plays to its end, which earns the reward, yet the game's
  // time must stay exactly equal, not merely close.
  engine.runSeconds(AdNetwork::kRewardedLength);
  EXPECT_EQ(engine.time().time, gameTime);
  EXPECT_EQ(test::calls().size(), calls);  // no component ran while covered
  EXPECT_TRUE(engine.service<AudioSystem>().covered());
  EXPECT_FLOAT_EQ(engine.service<AudioSystem>().listenerVolume(),
                  0.7f);  // the game's own value kept
  // The same press that did nothing at the start now closes the video. The cover itself lifts only
  // in the frame after that.
  press(closeCentre());
  net.deliverAll();
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward", "closed"}));
  engine.runFrames(1);
  EXPECT_FALSE(engine.covered());
  EXPECT_GT(test::calls().size(), calls);
  EXPECT_FALSE(input.getMouseButton(0));  // the press on the advertisement is not left held
}

TEST_F(Cover, ClosingAfterTheSkipWaitEndsTheVideoWithoutItsReward) {
  video->show();
  // The extra 0.2 seconds puts the close clearly past the skip wait, whatever the frame steps add
  // up to, while the video is still short of its reward.
  engine.runSeconds(AdNetwork::kRewardedSkipAfter + 0.2);
  net.viewerClose();
  net.deliverAll();
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
}

// The two refusals have different messages, and a refused show must not use up the loaded video.
TEST_F(Cover, AVideoThatHasNotLoadedOrFindsTheScreenTakenFailsToShow) {
  auto other = net.createInterstitial("i");
  other->load(AdRequest{});
  net.deliverAll();
  other->show();
  video->show();  // the interstitial is on screen
  auto unloaded = net.createRewarded("u");
  std::string failed;
  unloaded->OnAdFailedToShow.attach([&](const std::string& m) { failed = m; });
  // The interstitial is still on screen at this point, yet the expected message is about loading:
  // a missing load is reported ahead of a taken screen.
  unloaded->show();
  net.deliverAll();
  EXPECT_EQ(events, (std::vector<std::string>{"failed: Another ad is being shown"}));
  EXPECT_EQ(failed, "The ad has not loaded");
  EXPECT_TRUE(video->isLoaded());  // still there for a later show
}

TEST_F(Cover, AutoCloseEndsEachFullScreenAdByItself) {
  // Closing by itself is set by the last flag of the configuration, which the other tests here
  // leave off, so this one needs an engine of its own.
  test::TestEngine e(AdNetworkConfig{AdNetworkMode::Fill, 1, true, true});
  auto& n = e.service<AdNetwork>();
  e.service<AdScreen>();
  auto ad = n.createInterstitial("i");
  ad->load(AdRequest{});
  n.deliverAll();
  ad->show();
  // The two waits follow one another: first until the ad may be closed, then until it closes
  // itself. The 0.2 seconds is a margin for frame steps.
  e.runSeconds(AdNetwork::kInterstitialCloseAfter + AdNetwork::kAutoCloseAfter + 0.2);
  EXPECT_FALSE(n.fullScreen());
  e.runFrames(1);
  EXPECT_FALSE(e.covered());
}

TEST_F(Cover, PostedWorkStillRunsWhileCovered) {
  video->show();
  // Lets the cover begin before the work is posted; otherwise the work could run in a normal frame
  // and show nothing about a covered one.
  engine.runFrames(1);
  int ran = 0;
  engine.post([&] { ++ran; });
  engine.runFrames(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
