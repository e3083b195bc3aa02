// Opening a window fails with a clear error where there is no OpenGL.
#include "platform/render/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kb {
namespace {

TEST(WindowDeathTest, VideoDriverWithoutOpenGlGivesWindowError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        try {
          Window window;
        } catch (const WindowError& e) {
          std::fprintf(stderr, "%s\n", e.what());
          std::exit(0);
        }
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "OpenGL");
}

}  // namespace
}  // namespace kb
