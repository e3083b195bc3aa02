// The test ad network of a run: its mode from --ads, and the device's reachability, which
// follows the network's connectivity. installSystems (systems.h) makes the network itself.
#pragma once
#include "platform/adnetwork/ad_network_mode.h"

namespace kb {

class Engine;
struct Options;

AdNetworkConfig adNetworkConfig(const Options& options);
// The device's reachability follows the installed network's connectivity.
void connectAdNetwork(Engine& engine);

}  // namespace kb
