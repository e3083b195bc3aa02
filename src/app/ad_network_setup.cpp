#include "app/ad_network_setup.h"

#include "app/options.h"
#include "platform/adnetwork/ad_network.h"
#include "platform/core/engine.h"
#include "platform/services/app_services.h"

namespace kb {

namespace {
constexpr double kShortPauseSeconds = 3.0;
}  // namespace

AdNetworkConfig adNetworkConfig(const Options& options) {
  AdNetworkConfig config;
  config.mode = parseAdNetworkMode(options.ads).value_or(AdNetworkMode::Fill);
  config.seed = options.adsSeed;
  // The frequency cap a real network would be set up with: players are not interrupted more
  // often than this, nor before they have finished a level, nor on a quick pause.
  config.interstitialGap = options.adsInterstitialGap;
  config.holdUntilFirstLevel = true;
  config.shortPause = kShortPauseSeconds;
  // With nobody at the keys (headless, screenshots, the game's own driver, replays) a viewer
  // closes each full-screen advertisement once it may be closed, so a run never stalls on one.
  config.autoClose = options.headless || !options.screenshot.empty() || options.autoplay ||
                     !options.replay.empty();
  // Runs at fixed frames are repeatable; a player's run gets its events as a real SDK sends them.
  config.lockstep = options.headless || !options.screenshot.empty() || !options.replay.empty();
  return config;
}

void connectAdNetwork(Engine& engine) {
  engine.service<AppServices>().setReachability(
      [net = &engine.service<AdNetwork>()] { return net->online(); });
}

}  // namespace kb
