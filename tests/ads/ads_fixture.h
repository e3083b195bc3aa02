// A headless world with the ad objects of the game (placement controller, network wrapper and
// their panels) on the test network in manual mode: the test decides when each network event
// arrives (deliver), the device's connection is a flag, and frames run the main thread's side.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "ads/mob_ads_network.h"
#include "platform/adnetwork/ad_network.h"
#include "platform/settings/settings.h"
#include "support/world.h"

namespace kb::test {

struct AdsSceneOptions {
  std::string interstitialIds = R"(["A", "B", "C"])";
  bool consentPanel = false;
  bool levelController = false;  // a bare gameManager, so that a level "exists"
};

std::string adsScene(const AdsSceneOptions& options = {});

struct AdsWorld {
  // `ads`: the network's behaviour (manual unless a test asks for another).
  explicit AdsWorld(const AdNetworkConfig& ads = manualAdNetwork());
  World w;
  bool online = true;

  AdNetwork& net() { return w.engine().service<AdNetwork>(); }
  MobAdsNetwork& wrapper() { return *MobAdsNetwork::instance(w.engine()); }
  AdsManager& manager() { return *AdsManager::instance(w.engine()); }
  Settings& store() { return settingsOf(w.engine()); }
  // Loads the scene and runs its first frame.
  void load(const AdsSceneOptions& options = {});
  // Network events waiting now arrive (on this thread), then a frame hands them to the game.
  void deliver();
  // Starts the network and lets the first loads complete.
  void initialiseAndLoad();
  bool shown(const std::string& name);
  int logged(const std::string& text) { return w.log().count(text); }
};

}  // namespace kb::test
