// The systems of a test's engine: the game's own installSystems, with the pictures and level
// files of the repository's assets and an advertisement network whose events wait until the
// test delivers them (unless the test gives its own network's behaviour).
#pragma once
#include "app/systems.h"
#include "platform/adnetwork/ad_network_mode.h"
#include "platform/core/engine.h"

namespace kb::test {

using kb::manualAdNetwork;

void installTestSystems(Engine& engine, const AdNetworkConfig& ads = manualAdNetwork());

// An engine with every system installed, for tests that need no World.
class TestEngine : public Engine {
 public:
  explicit TestEngine(const AdNetworkConfig& ads = manualAdNetwork()) {
    installTestSystems(*this, ads);
  }
};

}  // namespace kb::test
