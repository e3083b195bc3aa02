// The one place the engine's systems and services are made. The game installs them all before
// its first scene; tests install them through the same function (tests/support/systems.h), so a
// component never finds a system missing in one program and present in another.
#pragma once
#include <filesystem>
#include <utility>

#include "platform/adnetwork/ad_network_mode.h"

namespace kb {

class Engine;

// A network whose events wait until the program delivers them (AdNetwork::deliverAll): tools,
// benchmarks and tests, where nothing waits on an advertisement, and tests deliver by hand.
inline AdNetworkConfig manualAdNetwork() {
  return AdNetworkConfig{AdNetworkMode::Fill, 1, true, false};
}

struct SystemsSetup {
  explicit SystemsSetup(std::filesystem::path assetsFolder = "assets",
                        AdNetworkConfig network = manualAdNetwork())
      : assets(std::move(assetsFolder)), ads(network) {}
  std::filesystem::path assets;  // pictures, models, level files
  AdNetworkConfig ads;           // the advertisement network's behaviour
};

// Provides every system and service the game uses: input, interface, drawing, physics,
// navigation, sound (recording until a device backend replaces it), models, settings (in
// memory until a store replaces them), the advertisement network and its screen.
void installSystems(Engine& engine, const SystemsSetup& setup = SystemsSetup());

}  // namespace kb
