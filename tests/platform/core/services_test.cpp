// Services are made where the program is wired: asking an engine for one nobody installed is
// one error line naming it, and the program stops there rather than running without it.
#include <gtest/gtest.h>

#include "platform/adnetwork/ad_screen.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

using namespace kb;

namespace {

TEST(ServicesDeathTest, AMissingServiceIsOneLineNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Engine bare;
  EXPECT_DEATH(bare.service<PhysicsSystem>(), "^kerbside: no PhysicsSystem is installed [^\n]*\n$");
  EXPECT_DEATH(bare.service<AudioSystem>(), "no AudioSystem is installed");
  EXPECT_DEATH(bare.service<AdScreen>(), "no AdScreen is installed");
  EXPECT_EQ(bare.findService<PhysicsSystem>(), nullptr) << "a look-up that may miss stays quiet";
}

}  // namespace
