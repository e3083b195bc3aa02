// How the test network behaves: its fill, latency, failures and connectivity. Chosen with
// `kerbside --ads MODE`; tests add a manual mode in which they decide when each event arrives.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kb {

enum class AdNetworkMode { Fill, NoFill, Offline, Slow, Flaky };

std::optional<AdNetworkMode> parseAdNetworkMode(const std::string& text);
const char* adNetworkModeName(AdNetworkMode mode);
// "fill|nofill|offline|slow|flaky", for help texts.
const char* adNetworkModeList();

struct AdNetworkConfig {
  AdNetworkMode mode = AdNetworkMode::Fill;
  std::uint32_t seed = 1;  // flaky mode's random failures
  // Events are held until the test delivers them (AdNetwork::deliverNext/deliverAll) instead of
  // arriving from the network's thread after their latency.
  bool manual = false;
  // A viewer closes full-screen advertisements by themselves (runs with no player at the keys).
  bool autoClose = false;
  // Each frame start waits until the events due by then have been raised (repeatable runs at
  // fixed frames); off, the events arrive whenever the network's thread gets to them, as from a
  // real SDK, in the middle of a frame or not.
  bool lockstep = true;
  // The interstitial frequency cap, as real networks offer it (0 and false: no cap). Every show
  // is still asked for; the network decides whether it fills:
  //  - none within interstitialGap seconds (real time) of the last one shown;
  //  - none while the app says its player has not completed a first level yet;
  //  - on a pause the app reports, none until the pause has lasted shortPause seconds (a show
  //    asked for meanwhile waits that long, and is dropped if the pause ends first).
  double interstitialGap = 0.0;
  bool holdUntilFirstLevel = false;
  double shortPause = 0.0;
};

}  // namespace kb
