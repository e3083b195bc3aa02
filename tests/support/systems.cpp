/*
 * Forwards to the game's installer, with assetDir() as the asset directory.
 */
#include "support/systems.h"

#include "support/world.h"

namespace kb::test {

void installTestSystems(Engine& engine, const AdNetworkConfig& ads) {
  installSystems(engine, SystemsSetup{assetDir(), ads});
}

}  // namespace kb::test
