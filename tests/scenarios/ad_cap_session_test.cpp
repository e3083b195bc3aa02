// A session of three levels played by the game's own driver, with the ad network capped as the
// game sets it up: interstitials are still asked for at every placement, but none opens before
// level 1 is completed, none on a short pause, and never two within the gap.
#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "levelplay/game_manager.h"
#include "platform/adnetwork/ad_network.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "player/auto_pilot.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

struct Session {
  std::vector<double> opened;  // real time of each interstitial coming on screen
  int openedLines = 0;         // the wrapper's "opened" log lines
  double firstCompletion = -1.0;
};

class CappedSession {
 public:
  static AdNetworkConfig capped(double gap) {
    AdNetworkConfig c{AdNetworkMode::Fill, 1, false, true, true};
    c.interstitialGap = gap;
    c.holdUntilFirstLevel = true;
    c.shortPause = 3.0;
    return c;
  }

  explicit CappedSession(double gap) : world(capped(gap)) {
    connectGameInput(world.engine());
    Settings& s = settingsOf(world.engine());
    s.setInt("Privacy", 1);
    s.setInt("ConsentSet", 1);
    s.setInt("Level_Number", 1);
  }

  Session play(int levels) {
    Session r;
    if (!world.loadScene("GamePlay")) {
      ADD_FAILURE() << "GamePlay did not load";
      return r;
    }
    for (int level = 1; level <= levels; ++level) {
      run(2.0, r);
      gameManager* gm = gameManager::instance(world.engine()).get();
      if (!gm) break;
      gm->OK_Objective();
      if (level == 2) {  // a quick look at the pause menu: no advert for that
        run(3.0, r);
        gm->Pause();
        run(1.0, r);
        gm->Resume();
      }
      auto& outcome = world.engine().service<AutoplayOutcome>();
      outcome.code = -1;
      world.engine().createObject("Pilot").addComponent<AutoPilot>();
      for (int i = 0; i < 60 * 180 && outcome.code < 0; ++i) step(r);
      EXPECT_EQ(outcome.code, 0) << "level " << level << ": " << outcome.text;
      if (level == 1) r.firstCompletion = world.engine().time().realTime;
      run(8.0, r);  // the dialog, the LevelComplete placement and its advert
      while (net().fullScreen()) step(r);
      if (level < levels) gameManager::instance(world.engine())->Next();
    }
    r.openedLines = world.log().count("HandleInterstitialOpened event received");
    return r;
  }

 private:
  AdNetwork& net() { return world.engine().service<AdNetwork>(); }
  void step(Session& r) {
    const bool before = interstitialOnScreen();
    world.frames(1);
    if (!before && interstitialOnScreen()) r.opened.push_back(world.engine().time().realTime);
  }
  void run(double seconds, Session& r) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) step(r);
  }
  bool interstitialOnScreen() {
    const auto& s = net().showing();
    return s && s->ad->format() == AdFormat::Interstitial;
  }
  World world;
};

TEST(InterstitialCap, ThreeLevelsOpenNoInterstitialWithinTheGapAndNoneBeforeLevelOneIsDone) {
  const Session capped = CappedSession(120.0).play(3);
  ASSERT_FALSE(capped.opened.empty());
  EXPECT_EQ(capped.openedLines, static_cast<int>(capped.opened.size()));
  EXPECT_GT(capped.opened.front(), capped.firstCompletion);
  for (std::size_t i = 1; i < capped.opened.size(); ++i)
    EXPECT_GE(capped.opened[i] - capped.opened[i - 1], 120.0) << i;

  // The same session without a gap opens more: the cap is what kept them apart.
  const Session uncapped = CappedSession(0.0).play(3);
  EXPECT_GT(uncapped.openedLines, capped.openedLines);
}

}  // namespace
